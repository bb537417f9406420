#include "tools/m3server/ServerCertificate.h"

#include "platform/tests/TempFolder.h"

#include <gtest/gtest.h>
#include <openssl/pem.h>
#include <openssl/x509v3.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>

namespace m3 {
namespace server_certificate_test {

namespace fs = std::filesystem;

std::string readAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Whether the certificate's names hold this IP address.
bool namesAddress(const fs::path& cert, const char* address) {
    std::unique_ptr<FILE, decltype(&fclose)> file(fopen(cert.c_str(), "r"), &fclose);
    if (!file) return false;
    std::unique_ptr<X509, decltype(&X509_free)> x509(PEM_read_X509(file.get(), nullptr, nullptr, nullptr),
                                                     &X509_free);
    return x509 && X509_check_ip_asc(x509.get(), address, 0) == 1;
}

TEST(ServerCertificateTest, IsMadeOnceWithAKeyOnlyItsOwnerReads) {
    plat::test::TempFolder temp;
    auto made = EnsureServerCertificate(temp.path(), "127.0.0.1");
    ASSERT_TRUE(made) << made.error();
    EXPECT_EQ(made.value().Cert, temp.path() / "cert.pem");
    EXPECT_EQ(fs::status(made.value().Key).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_TRUE(namesAddress(made.value().Cert, "127.0.0.1"));
    const std::string cert = readAll(made.value().Cert);
    const std::string key = readAll(made.value().Key);
    EXPECT_NE(cert.find("BEGIN CERTIFICATE"), std::string::npos);

    ASSERT_TRUE(EnsureServerCertificate(temp.path(), "127.0.0.1"));
    EXPECT_EQ(readAll(made.value().Cert), cert);
    EXPECT_EQ(readAll(made.value().Key), key);
    EXPECT_FALSE(fs::exists(temp.path() / "key.pem.tmp"));
}

TEST(ServerCertificateTest, AHalfMadePairIsMadeAgain) {
    for (const char* left : {"cert.pem", "key.pem"}) {
        SCOPED_TRACE(left);
        plat::test::TempFolder temp;
        ASSERT_TRUE(EnsureServerCertificate(temp.path(), "127.0.0.1"));
        const std::string before = readAll(temp.path() / left);
        fs::remove(temp.path() / (std::string(left) == "cert.pem" ? "key.pem" : "cert.pem"));
        std::ofstream(temp.path() / "key.pem.tmp") << "left by a killed run";
        ASSERT_TRUE(EnsureServerCertificate(temp.path(), "127.0.0.1"));
        EXPECT_TRUE(fs::exists(temp.path() / "cert.pem"));
        EXPECT_TRUE(fs::exists(temp.path() / "key.pem"));
        EXPECT_NE(readAll(temp.path() / left), before);
    }
}

TEST(ServerCertificateTest, NamesTheHostItServesOnAndRefusesBadOnes) {
    plat::test::TempFolder temp;
    auto made = EnsureServerCertificate(temp.path(), "10.1.2.3");
    ASSERT_TRUE(made) << made.error();
    EXPECT_TRUE(namesAddress(made.value().Cert, "127.0.0.1"));
    EXPECT_TRUE(namesAddress(made.value().Cert, "10.1.2.3"));
    for (const char* bad : {"", "a,IP:1.2.3.4", "host name", "-x", "a/b", "x\n"}) {
        SCOPED_TRACE(bad);
        plat::test::TempFolder other;
        EXPECT_FALSE(EnsureServerCertificate(other.path(), bad));
        EXPECT_FALSE(fs::exists(other.path() / "cert.pem"));
    }
    EXPECT_TRUE(IsServerHostName("localhost"));
    EXPECT_TRUE(IsServerHostName("::1"));
}

TEST(ServerCertificateTest, ANameThatIsNotARegularFileIsRefused) {
    plat::test::TempFolder temp;
    fs::create_directory(temp.path() / "cert.pem");
    auto made = EnsureServerCertificate(temp.path(), "127.0.0.1");
    ASSERT_FALSE(made);
    EXPECT_NE(made.error().find("not a regular file"), std::string::npos);
    EXPECT_FALSE(fs::exists(temp.path() / "key.pem"));
}

}  // namespace server_certificate_test
}  // namespace m3
