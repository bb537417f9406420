/*
 * Works out the parts of the profile that come from the running machine: the process's memory and
 * the device id. Memory is read anew on each call, while the id is computed on first use and then
 * kept in deviceId_, the same field an override sets.
 */
#include "platform/device/SystemInfo.h"

#include <openssl/evp.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/resource.h>
#include <system_error>

namespace m3::plat {

namespace {

// The first line of a small regular file, or "" (a device or a huge file is not read).
std::string readMachineId(const std::filesystem::path& path) {
    std::error_code ec;
    // file_size gives the largest value on failure, so an unreadable size is refused as well.
    if (!std::filesystem::is_regular_file(path, ec) || std::filesystem::file_size(path, ec) > 4096 || ec)
        return {};
    std::ifstream in(path);
    std::string line;
    std::getline(in, line);
    return line;
}

// "VmRSS:   1234 kB" from /proc/self/status, in kB; 0 where it is not there (a bounded read).
std::int64_t residentKiB() {
    std::ifstream in("/proc/self/status");
    std::string line;
    for (int lines = 0; lines < 128 && std::getline(in, line); ++lines) {
        if (line.rfind("VmRSS:", 0) != 0) continue;
        try {
            // stoll skips the leading blanks and stops before " kB"; it throws when there is no
            // number, which counts as 0.
            return std::stoll(line.substr(6));
        } catch (const std::exception&) {
            return 0;
        }
    }
    return 0;
}

}  // namespace

SystemInfo::Memory SystemInfo::processMemory() const {
    Memory m;
    rlimit limit{};
    const bool limited = getrlimit(RLIMIT_AS, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY;
    // The limit is in bytes, and a shift by 20 gives MiB: 4294967296 becomes 4096.
    // systemMemorySize is in MiB already.
    m.maxMiB = limited ? static_cast<std::int64_t>(limit.rlim_cur >> 20) : systemMemorySize;
    m.residentMiB = residentKiB() / 1024;
    m.restMiB = m.maxMiB > m.residentMiB ? m.maxMiB - m.residentMiB : 0;
    return m;
}

std::string SystemInfo::computeDeviceId(const std::string& machineId, const std::string& package) {
    const std::string input = machineId + package;
    std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
    unsigned int length = 0;
    if (EVP_Digest(input.data(), input.size(), digest.data(), &length, EVP_sha256(), nullptr) != 1) return {};
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    // 16 bytes give 32 digits, high half first: 0xa7 adds "a", then "7".
    for (unsigned int i = 0; i < 16 && i < length; ++i) {
        out.push_back(kHex[digest[i] >> 4]);
        out.push_back(kHex[digest[i] & 15]);
    }
    return out;
}

const std::string& SystemInfo::deviceUniqueIdentifier() {
    // Once computed, the id no longer follows changes to packageName.
    if (deviceId_.empty()) {
        std::string machine = readMachineId("/etc/machine-id");
        if (machine.empty()) machine = readMachineId("/var/lib/dbus/machine-id");
        deviceId_ = computeDeviceId(machine, packageName);
    }
    return deviceId_;
}

}  // namespace m3::plat
