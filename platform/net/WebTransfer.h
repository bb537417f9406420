#pragma once

// Private to platform/net: the libcurl side of one running WebRequest, each handle owned once.

#include "platform/net/WebRequest.h"

#include <curl/curl.h>

#include <cstdio>
#include <memory>
#include <string>

namespace m3::plat {

struct CurlEasyFree {
    void operator()(CURL* easy) const { curl_easy_cleanup(easy); }
};
struct CurlSlistFree {
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};
struct FileClose {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

struct WebRequest::Transfer {
    std::unique_ptr<CURL, CurlEasyFree> easy;
    std::unique_ptr<curl_slist, CurlSlistFree> headers;
    std::unique_ptr<std::FILE, FileClose> file;
    std::string rangeText;
    std::unique_ptr<std::FILE, FileClose> upload;
    double startedAt = 0.0;      // platform clock, seconds
    double speedMarkAt = 0.0;    // start of the low-speed window, platform clock
    int64_t speedMarkBytes = 0;  // bytes moved either way at that start
    char errorText[CURL_ERROR_SIZE] = {};
};

}  // namespace m3::plat
