#pragma once
// One HTTP GET in the background, polled from the main thread. Bounded on every side: a
// total timeout, a cap on the body (the transfer is cut when it is exceeded), no redirects,
// plain HTTP or HTTPS only. The destructor waits for the transfer, which the timeout bounds.

#include <atomic>
#include <cstddef>
#include <memory>
#include <string>
#include <thread>

namespace engine {

struct HttpLimits {
    long timeoutMs = 5000;
    std::size_t maxBodyBytes = 1u << 20;
};

class HttpRequest {
public:
    // Starts the transfer at once.
    static std::unique_ptr<HttpRequest> Get(std::string url, HttpLimits limits = {});
    ~HttpRequest();
    HttpRequest(const HttpRequest&) = delete;
    HttpRequest& operator=(const HttpRequest&) = delete;

    const std::string& Url() const { return m_url; }
    bool IsDone() const { return m_done.load(std::memory_order_acquire); }
    // Valid once done: the transport error ("" when the server answered), the status code
    // (0 without an answer) and the body received.
    const std::string& Error() const { return m_error; }
    long StatusCode() const { return m_status; }
    const std::string& Body() const { return m_body; }
    bool BodyTooLarge() const { return m_tooLarge; }

private:
    HttpRequest(std::string url, HttpLimits limits);
    void Run();

    std::string m_url;
    HttpLimits m_limits;
    std::string m_error;
    std::string m_body;
    long m_status = 0;
    bool m_tooLarge = false;
    std::atomic<bool> m_done{false};
    std::thread m_thread;
};

}  // namespace engine
