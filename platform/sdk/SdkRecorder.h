#pragma once

// SdkRecorder: the common part of the vendor SDK stand-ins. Each stand-in records every call as
// (operation, args) and answers what a test scripted, or its default. Calls may come from any
// thread (the analytics stand-in answers on a worker), so the record is guarded.
//
// A stand-in never records a credential: callers hand keys in, the record keeps only whether one
// was given ("<set>" or "<empty>"). The record keeps the newest kMaxCalls calls, so a long run
// stays bounded.

#include <cstddef>
#include <deque>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace m3::plat::sdk {

struct SdkCall {
    std::string operation;
    std::vector<std::string> args;
    bool operator==(const SdkCall&) const = default;
};

class SdkRecorder {
public:
    static constexpr std::size_t kMaxCalls = 4096;

    SdkRecorder() = default;
    SdkRecorder(const SdkRecorder&) = delete;
    SdkRecorder& operator=(const SdkRecorder&) = delete;

    void record(std::string operation, std::vector<std::string> args = {});
    std::vector<SdkCall> calls() const;
    std::vector<SdkCall> callsTo(std::string_view operation) const;
    std::size_t count(std::string_view operation) const;
    void clear();
    std::size_t dropped() const;  // calls let go to keep the bound

    // What a record keeps of a credential.
    static std::string Redacted(std::string_view secret) { return secret.empty() ? "<empty>" : "<set>"; }

private:
    mutable std::mutex mutex_;
    std::deque<SdkCall> calls_;
    std::size_t dropped_ = 0;
};

}  // namespace m3::plat::sdk
