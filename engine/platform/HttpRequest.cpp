#include "engine/platform/HttpRequest.h"

#include <curl/curl.h>
#include <dlfcn.h>

#include <mutex>

namespace engine {
namespace {

// libcurl and the TLS and name libraries behind it are loaded on the first request, so a
// run that never asks the network never pays for linking them.
struct Curl {
    CURLcode (*globalInit)(long) = nullptr;
    CURL* (*easyInit)() = nullptr;
    CURLcode (*easySetopt)(CURL*, CURLoption, ...) = nullptr;
    CURLcode (*easyPerform)(CURL*) = nullptr;
    CURLcode (*easyGetinfo)(CURL*, CURLINFO, ...) = nullptr;
    const char* (*easyStrerror)(CURLcode) = nullptr;
    void (*easyCleanup)(CURL*) = nullptr;
    std::string error;  // why it is not there; empty when it is
};

template <typename F>
bool Bind(void* library, const char* name, F& out) {
    out = reinterpret_cast<F>(dlsym(library, name));
    return out != nullptr;
}

const Curl& LoadCurl() {
    static Curl curl;
    static std::once_flag once;
    std::call_once(once, [] {
        // Never unloaded: its global state lives as long as the process.
        void* library = dlopen("libcurl.so.4", RTLD_NOW | RTLD_LOCAL);
        if (!library) {
            const char* why = dlerror();
            curl.error = std::string("can't load libcurl: ") + (why ? why : "not found");
            return;
        }
        if (!Bind(library, "curl_global_init", curl.globalInit) || !Bind(library, "curl_easy_init", curl.easyInit) ||
            !Bind(library, "curl_easy_setopt", curl.easySetopt) ||
            !Bind(library, "curl_easy_perform", curl.easyPerform) ||
            !Bind(library, "curl_easy_getinfo", curl.easyGetinfo) ||
            !Bind(library, "curl_easy_strerror", curl.easyStrerror) ||
            !Bind(library, "curl_easy_cleanup", curl.easyCleanup)) {
            curl.error = "libcurl lacks a function this game uses";
            return;
        }
        curl.globalInit(CURL_GLOBAL_DEFAULT);
    });
    return curl;
}

struct Sink {
    std::string* body;
    std::size_t cap;
    bool* tooLarge;
};

std::size_t Write(char* data, std::size_t size, std::size_t count, void* user) {
    auto* sink = static_cast<Sink*>(user);
    const std::size_t n = size * count;
    if (sink->body->size() + n > sink->cap) {
        *sink->tooLarge = true;
        return 0;  // aborts the transfer
    }
    sink->body->append(data, n);
    return n;
}

}  // namespace

std::unique_ptr<HttpRequest> HttpRequest::Get(std::string url, HttpLimits limits) {
    std::unique_ptr<HttpRequest> request(new HttpRequest(std::move(url), limits));
    request->m_thread = std::thread([r = request.get()] { r->Run(); });
    return request;
}

HttpRequest::HttpRequest(std::string url, HttpLimits limits) : m_url(std::move(url)), m_limits(limits) {}

HttpRequest::~HttpRequest() {
    if (m_thread.joinable()) m_thread.join();
}

void HttpRequest::Run() {
    const Curl& api = LoadCurl();
    if (!api.error.empty()) {
        m_error = api.error;
        m_done.store(true, std::memory_order_release);
        return;
    }
    CURL* curl = api.easyInit();
    if (!curl) {
        m_error = "can't start a transfer";
        m_done.store(true, std::memory_order_release);
        return;
    }
    char errorText[CURL_ERROR_SIZE] = {};
    Sink sink{&m_body, m_limits.maxBodyBytes, &m_tooLarge};
    api.easySetopt(curl, CURLOPT_URL, m_url.c_str());
    api.easySetopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    api.easySetopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
    api.easySetopt(curl, CURLOPT_NOSIGNAL, 1L);
    api.easySetopt(curl, CURLOPT_TIMEOUT_MS, m_limits.timeoutMs);
    api.easySetopt(curl, CURLOPT_CONNECTTIMEOUT_MS, m_limits.timeoutMs);
    api.easySetopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(m_limits.maxBodyBytes));
    api.easySetopt(curl, CURLOPT_WRITEFUNCTION, &Write);
    api.easySetopt(curl, CURLOPT_WRITEDATA, &sink);
    api.easySetopt(curl, CURLOPT_ERRORBUFFER, errorText);
    CURLcode code = api.easyPerform(curl);
    api.easyGetinfo(curl, CURLINFO_RESPONSE_CODE, &m_status);
    if (m_tooLarge || code == CURLE_FILESIZE_EXCEEDED) {
        m_tooLarge = true;
        m_error = "body larger than " + std::to_string(m_limits.maxBodyBytes) + " bytes";
        m_body.clear();
    } else if (code != CURLE_OK) {
        m_error = errorText[0] ? errorText : api.easyStrerror(code);
        m_body.clear();
    }
    api.easyCleanup(curl);
    m_done.store(true, std::memory_order_release);
}

}  // namespace engine
