// m3data: makes and reads the signed and encrypted data files of the config tables.
//   m3data genkeys --key-dir DIR            a new key set in DIR (never over an existing one)
//   m3data encode --key-dir DIR IN OUT      IN's bytes as a data file OUT (needs the private key)
//   m3data decode --key-dir DIR IN OUT      the content of data file IN into OUT
//   m3data sign --key-dir DIR FILE          FILE.sig: the signature of a bundle list
// Exit codes: 0 done, 2 a fault (one line on stderr).

#include "launcher/ListSignature.h"

#include "core/files/FileCodec.h"
#include "core/json/JsonHelper.h"
#include "core/json/JsonMember.h"
#include "core/log/LogUtil.h"

#include "platform/storage/FileReader.h"
#include "platform/storage/Files.h"

#include <algorithm>
#include <cstdio>
#include <exception>
#include <filesystem>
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
    "           make a key set in DIR: PublicKey.xml and AesKey.txt (shipped with the game, mode\n"
    "           0644) and PrivateKey.txt (kept where data files are made, never shipped, mode\n"
    "           0600); existing keys are never replaced\n"
    "       m3data encode --key-dir DIR IN OUT\n"
    "           write table IN (JSON: \"TableName\" and \"Datas\" rows) as a signed and\n"
    "           encrypted data file OUT; the keys must match, the AES key have 16 characters\n"
    "           and OUT stay within the read limit\n"
    "       m3data decode --key-dir DIR IN OUT\n"
    "           check data file IN's signature and that it holds a table, and write it to OUT\n"
    "       m3data sign --key-dir DIR FILE\n"
    "           write FILE.sig: RSA PKCS#1 v1.5 over FILE's SHA-256 with DIR's private key, checked\n"
    "           against DIR's public key (the update server's bundle list, \"ABconfig.json\")\n"
    "       OUT must be a regular file or missing, in a folder that exists; it is written with\n"
    "       mode 0644\n"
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

// The table format the game reads: UTF-8 JSON, an object with a text "TableName" and an array
// "Datas" of row objects, nested no deeper than the game's table reader allows.
constexpr int kMaxTableNesting = 32;

std::optional<std::string> tableFault(std::string_view text) {
    if (m3::JsonHelper::NestsDeeperThan(text, kMaxTableNesting))
        return "nests deeper than " + std::to_string(kMaxTableNesting);
    m3::Json json;
    try {
        json = m3::Json::parse(text);  // rejects text that is not UTF-8
    } catch (const std::exception&) {
        return std::string("is not valid UTF-8 JSON");
    }
    if (!json.is_object()) return std::string("is not a JSON object");
    const auto name = json.find("TableName");
    if (name == json.end() || !name->is_string()) return std::string("has no text \"TableName\"");
    const auto rows = json.find("Datas");
    if (rows == json.end() || !rows->is_array()) return std::string("has no array \"Datas\"");
    for (const m3::Json& row : *rows) {
        if (!row.is_object()) return std::string("has a row in \"Datas\" that is not an object");
    }
    return std::nullopt;
}

// Outputs are written only as regular files in a folder that exists: a link, a device, a folder
// or anything else at OUT is refused, never replaced.
std::optional<std::string> outputFault(const std::string& out) {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::file_status status = fs::symlink_status(out, ec);
    if (status.type() != fs::file_type::not_found) {
        if (ec) return out + ": cannot be checked: " + ec.message();
        if (status.type() != fs::file_type::regular)
            return out + ": is not a regular file (a link, a device, a folder or a pipe); not replaced";
    }
    fs::path folder = fs::path(out).parent_path();
    if (folder.empty()) folder = ".";
    if (!fs::is_directory(folder, ec)) return out + ": its folder does not exist";
    return std::nullopt;
}

// Every output gets the same mode, whatever stood there before: the owner writes, all read.
constexpr std::filesystem::perms kOutputMode =
    std::filesystem::perms::owner_read | std::filesystem::perms::owner_write |
    std::filesystem::perms::group_read | std::filesystem::perms::others_read;

// The game reads an AES key text of any length, cut or padded with zeros to 16 bytes, so that
// older key sets still read; new data files are made only with a whole key.
std::optional<std::string> aesKeyFault(const std::string& keyDir) {
    const std::filesystem::path file = std::filesystem::path(keyDir) / m3::DataFileFormat::kAesKeyFile;
    const m3::plat::Result<std::string> text = m3::plat::FileReader::read(file);
    if (!text) return text.error();
    std::string key = text.value();
    while (!key.empty() && (key.back() == '\n' || key.back() == '\r')) key.pop_back();
    if (key.size() != m3::DataFileFormat::kAesKeyBytes)
        return file.string() + ": the AES key has " + std::to_string(key.size()) + " characters, not " +
               std::to_string(m3::DataFileFormat::kAesKeyBytes) + "; nothing written";
    return std::nullopt;
}

int convert(const std::string& keyDir, const std::string& in, const std::string& out, bool encode) {
    if (m3::plat::Result<> keys = m3::FileDecoder::LoadKeyFolder(keyDir); !keys) return fail(keys.error());
    if (encode) {
        if (m3::plat::Result<> key = m3::FileEncoder::LoadKeyFolder(keyDir); !key) return fail(key.error());
        if (std::optional<std::string> fault = aesKeyFault(keyDir)) return fail(*fault);
    }
    if (std::optional<std::string> fault = outputFault(out)) return fail(*fault);
    const m3::plat::Result<std::string> text = m3::plat::FileReader::read(in);
    if (!text) return fail(text.error());
    const auto* data = reinterpret_cast<const std::uint8_t*>(text.value().data());
    const std::span<const std::uint8_t> bytes(data, text.value().size());
    if (encode) {
        // What decode would refuse is not made: a file over the read limit (known from the
        // size alone: the signature, then the padded cipher text) or a text that is no table.
        using Format = m3::DataFileFormat;
        const std::uint64_t made =
            Format::kSignatureBytes + (bytes.size() / Format::kAesBlockBytes + 1) * Format::kAesBlockBytes;
        if (made > m3::plat::FileReader::kDefaultMaxBytes)
            return fail(out + ": would be larger than the read limit of " +
                        std::to_string(m3::plat::FileReader::kDefaultMaxBytes) + " bytes");
        if (std::optional<std::string> fault = tableFault(text.value()))
            return fail(in + ": " + *fault + "; not a table");
    }
    const std::optional<m3::CodecBytes> result =
        encode ? m3::FileEncoder::Encode(bytes) : m3::FileDecoder::Decode(bytes);
    if (!result)
        return fail(in + (encode ? ": cannot be encoded" : ": not a data file made with these keys"));
    const std::string_view outBytes(reinterpret_cast<const char*>(result->data()), result->size());
    if (encode) {
        // Nor one the folder's public and AES keys do not read back.
        if (result->size() > m3::plat::FileReader::kDefaultMaxBytes)
            return fail(out + ": would be larger than the read limit of " +
                        std::to_string(m3::plat::FileReader::kDefaultMaxBytes) + " bytes");
        const std::optional<m3::CodecBytes> back = m3::FileDecoder::Decode(*result);
        if (!back || !std::equal(back->begin(), back->end(), bytes.begin(), bytes.end()))
            return fail(keyDir + ": the private key does not match the public key; nothing written");
    } else if (std::optional<std::string> fault = tableFault(outBytes)) {
        // The padding alone lets a wrong AES key through about once in 256 keys.
        return fail(in + ": decodes to text that " + *fault + "; wrong keys or not a table");
    }
    if (m3::plat::Result<> written = m3::plat::Files::writeAtomic(out, outBytes); !written)
        return fail(written.error());
    std::error_code ec;
    std::filesystem::permissions(out, kOutputMode, std::filesystem::perm_options::replace, ec);
    if (ec) return fail(out + ": cannot set its mode: " + ec.message());
    return kExitDone;
}

int sign(const std::string& keyDir, const std::string& file) {
    const std::string out = file + std::string(m3::launcher::ListSignature::kSuffix);
    if (std::optional<std::string> fault = outputFault(out)) return fail(*fault);
    const auto privateKey =
        m3::plat::FileReader::read(std::filesystem::path(keyDir) / m3::DataFileFormat::kPrivateKeyFile);
    if (!privateKey) return fail(privateKey.error());
    const auto publicKey =
        m3::plat::FileReader::read(std::filesystem::path(keyDir) / m3::DataFileFormat::kPublicKeyFile);
    if (!publicKey) return fail(publicKey.error());
    const m3::plat::Result<std::string> text = m3::plat::FileReader::read(file);
    if (!text) return fail(text.error());
    const std::span<const std::uint8_t> bytes(reinterpret_cast<const std::uint8_t*>(text.value().data()),
                                              text.value().size());
    const auto signature = m3::launcher::ListSignature::Sign(privateKey.value(), bytes);
    if (!signature) return fail(keyDir + ": " + signature.error());
    // What the game's key would refuse is not written.
    if (!m3::launcher::ListSignature::Verify(publicKey.value(), bytes, signature.value()))
        return fail(keyDir + ": the private key does not match the public key; nothing written");
    const std::string_view outBytes(reinterpret_cast<const char*>(signature.value().data()),
                                    signature.value().size());
    if (m3::plat::Result<> written = m3::plat::Files::writeAtomic(out, outBytes); !written)
        return fail(written.error());
    std::error_code ec;
    std::filesystem::permissions(out, kOutputMode, std::filesystem::perm_options::replace, ec);
    if (ec) return fail(out + ": cannot set its mode: " + ec.message());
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
    if (command != "genkeys" && command != "encode" && command != "decode" && command != "sign")
        return fail("unknown command \"" + command + "\" (m3data --help shows the usage)");
    if (keyDir.empty()) return fail(command + " needs --key-dir DIR");
    if (command == "genkeys") {
        if (!files.empty()) return fail("genkeys takes no files");
        if (m3::plat::Result<> made = m3::FileEncoder::WriteKeyFolder(keyDir); !made)
            return fail(made.error());
        // The public and AES keys ship with the game, so they are made readable like any output;
        // the private key stays owner-only.
        for (const char* name : {m3::DataFileFormat::kPublicKeyFile, m3::DataFileFormat::kAesKeyFile}) {
            const std::filesystem::path shipped = std::filesystem::path(keyDir) / name;
            std::error_code ec;
            std::filesystem::permissions(shipped, kOutputMode, std::filesystem::perm_options::replace, ec);
            if (ec) return fail(shipped.string() + ": cannot set its mode: " + ec.message());
        }
        return kExitDone;
    }
    if (command == "sign") {
        if (files.size() != 1) return fail("sign needs one FILE");
        return sign(keyDir, files[0]);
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
