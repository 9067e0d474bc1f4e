/*
 * Runs a small HTTP or HTTPS server on the loopback address for tests, with self-signed
 * certificates to present and a gauge of peak memory. One thread takes connections in turn, does
 * any TLS handshake, reads the request head and hands a Link to the test's handler, which sends
 * raw bytes such as those from response() or redirect(). The stop flag is shared by the
 * destructor, the thread and each Link, so shutting down also cuts a long send short. A
 * Certificate must exist before the HTTPS Server that uses it.
 */
#include "support/loopback_https.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <openssl/err.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace rq::testing {

namespace {

// Issuer and subject are the same certificate, as it signs itself. The value uses OpenSSL's
// configuration syntax; X509_add_ext() stores a copy, so the extension is freed here.
void add_extension(X509* cert, int nid, const std::string& value) {
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    X509V3_set_ctx(&ctx, cert, cert, nullptr, nullptr, 0);
    X509_EXTENSION* e = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value.c_str());
    if (!e) std::abort();
    X509_add_ext(cert, e, -1);
    X509_EXTENSION_free(e);
}

std::atomic<int> serial{1};

}  // namespace

Certificate::Certificate(const std::string& ip, const std::string& dns) {
    EVP_PKEY* key = EVP_EC_gen("P-256");
    X509* cert = X509_new();
    if (!key || !cert) std::abort();
    // The field counts from zero: 2 means X.509 version 3, which extensions need.
    X509_set_version(cert, 2);
    // Process 4321 gives its first certificate 4321001, so test processes running together do not
    // share serials while each makes fewer than 1000.
    ASN1_INTEGER_set(X509_get_serialNumber(cert), serial++ + long(getpid()) * 1000);
    X509_gmtime_adj(X509_getm_notBefore(cert), -3600);
    X509_gmtime_adj(X509_getm_notAfter(cert), 24 * 3600);
    X509_set_pubkey(cert, key);
    X509_NAME* name = X509_get_subject_name(cert);
    const std::string cn = "Redox Quest test " + std::to_string(serial);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>(cn.c_str()),
                               -1, -1, 0);
    X509_set_issuer_name(cert, name);
    add_extension(cert, NID_basic_constraints, "critical,CA:TRUE");
    add_extension(cert, NID_key_usage, "critical,digitalSignature,keyCertSign");
    add_extension(cert, NID_subject_alt_name, dns.empty() ? "IP:" + ip : "DNS:" + dns);
    // Signed last, since the signature covers every field set above.
    if (!X509_sign(cert, key, EVP_sha256())) std::abort();
    m_cert = cert, m_key = key;

    std::string pattern = (std::filesystem::temp_directory_path() / "rq-cert-XXXXXX").string();
    // Fills in the X's in place, so pattern holds the real file name afterwards. Only the
    // certificate goes into the file, not the key.
    int fd = mkstemp(pattern.data());
    if (fd < 0) std::abort();
    FILE* f = fdopen(fd, "w");
    PEM_write_X509(f, cert);
    std::fclose(f);
    m_pem_file = pattern;
}

Certificate::~Certificate() {
    X509_free(static_cast<X509*>(m_cert));
    EVP_PKEY_free(static_cast<EVP_PKEY*>(m_key));
    std::remove(m_pem_file.c_str());
}

namespace {

// Owns neither the socket nor the SSL object; serve() frees both once the handler returns, so a
// handler must not keep the Link.
class Link : public Connection {
public:
    Link(int fd, SSL* ssl, const std::atomic<bool>& stop) : m_fd(fd), m_ssl(ssl), m_stop(stop) {}

    // Reads the request head; false when the client went before sending one.
    bool read_request() {
        std::string head;
        char buffer[4096];
        // The head may arrive in pieces, so the blank line is looked for in all that has come; 64
        // KiB bounds a head without end.
        while (head.find("\r\n\r\n") == std::string::npos && head.size() < 65536) {
            int n =
                m_ssl ? SSL_read(m_ssl, buffer, sizeof buffer) : int(::recv(m_fd, buffer, sizeof buffer, 0));
            if (n <= 0) return false;
            head.append(buffer, size_t(n));
        }
        std::istringstream line(head.substr(0, head.find("\r\n")));
        std::string method;
        line >> method >> m_path;
        if (m_path.empty()) m_path = "/";
        return true;
    }

    const std::string& path() const override { return m_path; }
    bool stopping() const override { return m_stop; }
    bool send(const std::string& bytes) override {
        size_t done = 0;
        while (done < bytes.size() && !m_stop) {
            // Pieces of at most 64 KiB let the stop flag be seen between writes: 150000 bytes go
            // as 65536, 65536 and 18928 if each write is taken whole.
            const int chunk = int(std::min<size_t>(bytes.size() - done, 1 << 16));
            int n = m_ssl ? SSL_write(m_ssl, bytes.data() + done, chunk)
                          : int(::send(m_fd, bytes.data() + done, size_t(chunk), MSG_NOSIGNAL));
            if (n <= 0) return false;
            done += size_t(n);
        }
        return done == bytes.size();
    }

private:
    int m_fd;
    SSL* m_ssl;
    const std::atomic<bool>& m_stop;
    std::string m_path = "/";
};

}  // namespace

Server::Server(Kind kind, Handler handler, const Certificate* certificate)
    : m_kind(kind), m_handler(std::move(handler)) {
    std::signal(SIGPIPE, SIG_IGN);  // a client that hangs up must not end the test
    // A proxy named by the environment must not carry these loads off the machine.
    setenv("no_proxy", "127.0.0.1", 1);
    setenv("NO_PROXY", "127.0.0.1", 1);
    if (kind == Kind::Https) {
        auto* ctx = SSL_CTX_new(TLS_server_method());
        if (!ctx || !certificate ||
            SSL_CTX_use_certificate(ctx, static_cast<X509*>(certificate->cert())) != 1 ||
            SSL_CTX_use_PrivateKey(ctx, static_cast<EVP_PKEY*>(certificate->key())) != 1)
            std::abort();
        m_ctx = ctx;
    }
    m_listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    int on = 1;
    setsockopt(m_listener, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system pick a free one, which getsockname() reads back below.
    addr.sin_port = 0;
    if (::bind(m_listener, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
        ::listen(m_listener, 16) != 0)
        std::abort();
    socklen_t len = sizeof addr;
    getsockname(m_listener, reinterpret_cast<sockaddr*>(&addr), &len);
    m_port = ntohs(addr.sin_port);
    // Started last, since serve() uses the listener and context. Without a thread, a client still
    // connects through the listen backlog but gets no answer to its handshake.
    if (kind != Kind::NoHandshake) m_thread = std::thread(&Server::serve, this);
}

Server::~Server() {
    m_stop = true;
    // The thread must end before the listener and context it uses are released.
    if (m_thread.joinable()) m_thread.join();
    ::close(m_listener);
    SSL_CTX_free(static_cast<SSL_CTX*>(m_ctx));
}

std::string Server::url(const std::string& path) const {
    return std::string(m_kind == Kind::Http ? "http" : "https") + "://127.0.0.1:" + std::to_string(m_port) +
           path;
}

void Server::serve() {
    while (!m_stop) {
        pollfd p{m_listener, POLLIN, 0};
        // Wakes every 50 ms to look at the stop flag.
        if (::poll(&p, 1, 50) <= 0) continue;
        int fd = ::accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0) continue;
        ++m_connections;
        // Nothing waits on a silent client for long.
        timeval limit{5, 0};
        setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
        setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit);
        SSL* ssl = nullptr;
        bool ready = true;
        if (m_kind == Kind::Https) {
            ssl = SSL_new(static_cast<SSL_CTX*>(m_ctx));
            SSL_set_fd(ssl, fd);
            ready = SSL_accept(ssl) == 1;
        }
        Link link(fd, ssl, m_stop);
        if (ready && link.read_request()) m_handler(link);
        if (ssl) {
            // Sends the TLS close notice, only valid after a finished handshake.
            if (ready) SSL_shutdown(ssl);
            SSL_free(ssl);
        }
        // OpenSSL's error queue belongs to the thread, so leftovers would reach the next
        // connection.
        ERR_clear_error();
        ::close(fd);
    }
}

std::string response(const std::string& body, const std::string& type, int status,
                     const std::string& extra_headers) {
    // Each extra header must end with its own CRLF, as the blank line follows directly.
    return "HTTP/1.1 " + std::to_string(status) + (status == 200 ? " OK" : " Other") +
           "\r\nContent-Type: " + type + "\r\nContent-Length: " + std::to_string(body.size()) +
           "\r\nConnection: close\r\n" + extra_headers + "\r\n" + body;
}

std::string redirect(const std::string& location) {
    return "HTTP/1.1 302 Found\r\nLocation: " + location +
           "\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
}

namespace {

long status_kb(const char* field) {
    std::ifstream in("/proc/self/status");
    std::string line;
    const std::string want = std::string(field) + ":";
    // With "VmRSS", a line "VmRSS:  1234 kB" gives 1234; a missing field gives 0.
    while (std::getline(in, line))
        if (line.rfind(want, 0) == 0) return std::atol(line.c_str() + want.size());
    return 0;
}

}  // namespace

PeakMemory::PeakMemory() {
    // On Linux, writing 5 resets the peak resident size to the current one. The temporary stream
    // closes with this statement, before the start value is read.
    std::ofstream("/proc/self/clear_refs") << "5";
    m_start = status_kb("VmRSS");
}

long PeakMemory::grown() const {
    // Kilobytes to bytes: from 50000 to a peak of 50300 is 307200.
    return (status_kb("VmHWM") - m_start) * 1024;
}

}  // namespace rq::testing
