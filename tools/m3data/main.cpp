// m3data: makes and reads the signed and encrypted data files of the config tables.
//   m3data genkeys --key-dir DIR            a new key set in DIR (never over an existing one)
//   m3data encode --key-dir DIR IN OUT      IN's bytes as a data file OUT (needs the private key)
//   m3data decode --key-dir DIR IN OUT      the content of data file IN into OUT
// Exit codes: 0 done, 2 a fault (one line on stderr).

#include "core/files/FileCodec.h"
#include "core/log/LogUtil.h"

#include "platform/storage/FileReader.h"
#include "platform/storage/Files.h"

#include <cstdio>
#include <exception>
#include <new>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr int kExitDone = 0;
constexpr int kExitFault = 2;

constexpr const char* kUsage =
    "usage: m3data genkeys --key-dir DIR\n"
    "           make a key set in DIR: PublicKey.xml and AesKey.txt (shipped with the game) and\n"
    "           PrivateKey.txt (kept where data files are made, never shipped); existing keys\n"
    "           are never replaced\n"
    "       m3data encode --key-dir DIR IN OUT\n"
    "           write IN's bytes as a signed and encrypted data file OUT\n"
    "       m3data decode --key-dir DIR IN OUT\n"
    "           check data file IN's signature and write its content to OUT\n"
    "       m3data --help, m3data COMMAND --help\n"
    "the data files hide the tables from casual reading; they are not secret: the key that\n"
    "reads them ships with the game\n"
    "exit codes: 0 done, 2 a fault (one line on stderr)\n";

int fail(std::string message) {
    for (char& c : message) {
        if (static_cast<unsigned char>(c) < 0x20) c = ' ';
    }
    std::fprintf(stderr, "m3data: %s\n", message.c_str());
    return kExitFault;
}

int convert(const std::string& keyDir, const std::string& in, const std::string& out, bool encode) {
    if (m3::plat::Result<> keys = m3::FileDecoder::LoadKeyFolder(keyDir); !keys) return fail(keys.error());
    if (encode) {
        if (m3::plat::Result<> key = m3::FileEncoder::LoadKeyFolder(keyDir); !key) return fail(key.error());
    }
    const m3::plat::Result<std::string> text = m3::plat::FileReader::read(in);
    if (!text) return fail(text.error());
    const auto* data = reinterpret_cast<const std::uint8_t*>(text.value().data());
    const std::span<const std::uint8_t> bytes(data, text.value().size());
    const std::optional<m3::CodecBytes> result =
        encode ? m3::FileEncoder::Encode(bytes) : m3::FileDecoder::Decode(bytes);
    if (!result)
        return fail(in + (encode ? ": cannot be encoded" : ": not a data file made with these keys"));
    const std::string_view outBytes(reinterpret_cast<const char*>(result->data()), result->size());
    if (m3::plat::Result<> written = m3::plat::Files::writeAtomic(out, outBytes); !written)
        return fail(written.error());
    return kExitDone;
}

int run(const std::vector<std::string>& args) {
    if (args.empty()) return fail("no command (m3data --help shows the usage)");
    const std::string& command = args[0];
    const bool help = command == "--help" || command == "-h" ||
                      (args.size() >= 2 && (args[1] == "--help" || args[1] == "-h"));
    if (help) {
        std::fputs(kUsage, stdout);
        return kExitDone;
    }
    std::string keyDir;
    std::vector<std::string> files;
    for (std::size_t i = 1; i < args.size(); ++i) {
        if (args[i] == "--key-dir") {
            if (i + 1 >= args.size()) return fail("--key-dir needs a folder");
            keyDir = args[++i];
        } else if (!args[i].empty() && args[i][0] == '-') {
            return fail("unexpected argument \"" + args[i] + "\" (m3data --help shows the usage)");
        } else {
            files.push_back(args[i]);
        }
    }
    if (command != "genkeys" && command != "encode" && command != "decode")
        return fail("unknown command \"" + command + "\" (m3data --help shows the usage)");
    if (keyDir.empty()) return fail(command + " needs --key-dir DIR");
    if (command == "genkeys") {
        if (!files.empty()) return fail("genkeys takes no files");
        if (m3::plat::Result<> made = m3::FileEncoder::WriteKeyFolder(keyDir); !made)
            return fail(made.error());
        return kExitDone;
    }
    if (files.size() != 2) return fail(command + " needs IN and OUT");
    return convert(keyDir, files[0], files[1], command == "encode");
}

}  // namespace

int main(int argc, char** argv) {
    // The codec's own log lines would repeat what the one error line says.
    m3::LogUtil::SetWriter([](m3::LogSeverity, std::string_view) {});
    try {
        const int code = run(std::vector<std::string>(argv + 1, argv + argc));
        if (code == kExitDone && (std::fflush(stdout) != 0 || std::ferror(stdout) != 0))
            return fail("stdout: cannot write the output");
        return code;
    } catch (const std::bad_alloc&) {
        return fail("out of memory");
    } catch (const std::exception& e) {
        return fail(std::string("internal error: ") + e.what());
    } catch (...) {
        return fail("internal error: an unknown exception");
    }
}
