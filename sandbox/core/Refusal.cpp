#include "core/Refusal.h"

#include "core/Journal.h"

#include <chrono>
#include <csignal>
#include <thread>

namespace sandbox {

namespace {

constexpr long long kLongestMs = 300'000;

std::atomic<bool> g_reopen = false;

void reopen(int) {
    g_reopen = true;
}

long long nowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

} // namespace

void Refusal::install(httplib::Server& http, Journal& journal) {
    std::signal(SIGUSR1, reopen);
    http.Post("/sandbox/refuse",
              [this, &http, &journal](const httplib::Request& req, httplib::Response& res) {
                  long long ms = kLongestMs;
                  if (req.has_param("ms"))
                      ms = std::atoll(req.get_param_value("ms").c_str());
                  if (ms <= 0 || ms > kLongestMs) {
                      res.status = 400;
                      res.set_content(R"({"error":"ms must be from 1 to 300000"})", "application/json");
                      journal.record("faults", req, res.status);
                      return;
                  }
                  g_reopen = false;
                  m_untilMs = nowMs() + ms;
                  m_requested = true;
                  // The listening socket closes now; this answer still goes out on its open connection.
                  http.stop();
                  res.set_content(R"({"refusing":true})", "application/json");
                  journal.record("faults", req, res.status);
              });
}

bool Refusal::serve(httplib::Server& http, const std::string& host, int port) {
    while (true) {
        http.listen_after_bind();
        if (!m_requested.exchange(false))
            return true;
        while (!g_reopen && nowMs() < m_untilMs)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        if (!http.bind_to_port(host, port))
            return false;
    }
}

} // namespace sandbox
