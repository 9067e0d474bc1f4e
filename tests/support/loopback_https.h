// Servers on 127.0.0.1 for the loader's tests and benchmark: https with a certificate made when it
// starts (self-signed, written to a PEM file that the client is given as its only CA), or plain
// http. Each connection is answered by a handler that may behave as badly as a test needs.
#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <thread>

namespace rq::testing {

// A self-signed certificate and its key, made at run time.
class Certificate {
public:
    // For `ip` (a subject alternative name), or, when `dns` is given, for that name only.
    explicit Certificate(const std::string& ip = "127.0.0.1", const std::string& dns = "");
    ~Certificate();
    Certificate(const Certificate&) = delete;
    Certificate& operator=(const Certificate&) = delete;

    // A PEM file of the certificate, removed with this object.
    const std::string& pem_file() const { return m_pem_file; }
    void* cert() const { return m_cert; }
    void* key() const { return m_key; }

private:
    void* m_cert = nullptr;  // X509
    void* m_key = nullptr;   // EVP_PKEY
    std::string m_pem_file;
};

// One accepted connection as its handler sees it.
class Connection {
public:
    virtual ~Connection() = default;
    // The request's path, read when the handler starts ("/" when none could be read).
    virtual const std::string& path() const = 0;
    // Sends bytes; false once the client has gone or the server is stopping.
    virtual bool send(const std::string& bytes) = 0;
    virtual bool stopping() const = 0;
};

using Handler = std::function<void(Connection&)>;

class Server {
public:
    enum class Kind {
        Https,        // TLS with `certificate`
        Http,         // plain
        NoHandshake,  // listens, never accepts: connections hang before TLS
    };
    Server(Kind kind, Handler handler, const Certificate* certificate = nullptr);
    ~Server();  // stops, ends every connection, joins
    Server(const Server&) = delete;
    Server& operator=(const Server&) = delete;

    int port() const { return m_port; }
    // "https://127.0.0.1:PORT" or "http://..." followed by `path`.
    std::string url(const std::string& path) const;
    int connections() const { return m_connections; }

private:
    void serve();

    Kind m_kind;
    Handler m_handler;
    void* m_ctx = nullptr;  // SSL_CTX
    int m_listener = -1;
    int m_port = 0;
    std::atomic<bool> m_stop{false};
    std::atomic<int> m_connections{0};
    std::thread m_thread;
};

// A whole response: status line, headers (each ending in \r\n), body.
std::string response(const std::string& body, const std::string& type = "image/png", int status = 200,
                     const std::string& extra_headers = "");
std::string redirect(const std::string& location);

// The process's peak resident memory since the last call, less what was resident then, in bytes.
class PeakMemory {
public:
    PeakMemory();  // resets the peak to what is resident now
    long grown() const;

private:
    long m_start;
};

}  // namespace rq::testing
