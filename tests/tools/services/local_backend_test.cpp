#include "tools/services/local_backend.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <string>

namespace {

struct OriginCase {
  const char* origin;
  bool allowed;
};

// The game's page is served from another port of this machine; pages from anywhere else must not
// read what the backend holds (the collected analytics among it).
TEST(LocalBackendTest, AnswersPagesFromLoopbackOriginsOnly) {
  LocalBackendDef def;
  def.port = 0;
  LocalBackend backend(def);
  ASSERT_TRUE(backend.Start());
  httplib::Client client("127.0.0.1", backend.port());
  const OriginCase cases[] = {
      {"http://127.0.0.1:8000", true},
      {"http://localhost:41234", true},
      {"http://127.0.0.1", true},
      {"http://127.0.0.1.example.org", false},
      {"http://127.0.0.1:80@example.org", false},
      {"https://example.org", false},
      {"http://localhost:", false},
      {"null", false},
  };
  for (const OriginCase& c : cases) {
    SCOPED_TRACE(c.origin);
    const httplib::Headers origin{{"Origin", c.origin}};
    auto get = client.Get("/config", origin);
    ASSERT_TRUE(get);
    EXPECT_EQ(get->status, 200);
    EXPECT_EQ(get->get_header_value("Access-Control-Allow-Origin"), c.allowed ? c.origin : "");
    // A batch is JSON lines, not a form: the browser asks before it posts one.
    auto ask = client.Options(
        "/collect",
        httplib::Headers{{"Origin", c.origin}, {"Access-Control-Request-Method", "POST"}});
    ASSERT_TRUE(ask);
    EXPECT_EQ(ask->get_header_value("Access-Control-Allow-Methods"), c.allowed ? "GET, POST" : "");
    if (c.allowed) {
      EXPECT_EQ(ask->status, 204);
    }
  }
}

}  // namespace
