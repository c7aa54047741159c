#include "engine/platform/HttpRequest.h"

#include <curl/curl.h>

#include <mutex>

namespace engine {
namespace {

void GlobalInitOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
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
    GlobalInitOnce();
    CURL* curl = curl_easy_init();
    if (!curl) {
        m_error = "can't start a transfer";
        m_done.store(true, std::memory_order_release);
        return;
    }
    char errorText[CURL_ERROR_SIZE] = {};
    Sink sink{&m_body, m_limits.maxBodyBytes, &m_tooLarge};
    curl_easy_setopt(curl, CURLOPT_URL, m_url.c_str());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, m_limits.timeoutMs);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, m_limits.timeoutMs);
    curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(m_limits.maxBodyBytes));
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &Write);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &sink);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorText);
    CURLcode code = curl_easy_perform(curl);
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &m_status);
    if (m_tooLarge || code == CURLE_FILESIZE_EXCEEDED) {
        m_tooLarge = true;
        m_error = "body larger than " + std::to_string(m_limits.maxBodyBytes) + " bytes";
        m_body.clear();
    } else if (code != CURLE_OK) {
        m_error = errorText[0] ? errorText : curl_easy_strerror(code);
        m_body.clear();
    }
    curl_easy_cleanup(curl);
    m_done.store(true, std::memory_order_release);
}

}  // namespace engine
