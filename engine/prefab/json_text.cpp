/*
 * Turns text into a JSON value without throwing. Text that parses costs one pass; text that
 * doesn't is walked a second time by a handler that accepts every value and keeps the wording of
 * the syntax error.
 */
#include "engine/prefab/json_text.h"

namespace eng {
namespace {

// Walks the text only to catch the parser's error, which the non-throwing parse discards.
class ErrorCatcher : public nlohmann::json_sax<Json> {
 public:
  std::string message;

  // Returning true tells the parser to carry on, so the walk gets past whatever is valid and
  // reaches the fault.
  bool null() override { return true; }
  bool boolean(bool) override { return true; }
  bool number_integer(number_integer_t) override { return true; }
  bool number_unsigned(number_unsigned_t) override { return true; }
  bool number_float(number_float_t, const string_t&) override { return true; }
  bool string(string_t&) override { return true; }
  bool binary(binary_t&) override { return true; }
  bool start_object(std::size_t) override { return true; }
  bool key(string_t&) override { return true; }
  bool end_object() override { return true; }
  bool start_array(std::size_t) override { return true; }
  bool end_array() override { return true; }
  bool parse_error(std::size_t, const std::string&,
                   const nlohmann::detail::exception& ex) override {
    // what() starts with "[json.exception.parse_error.101] "; the rest is for people.
    message = ex.what();
    size_t cut = message.find("] ");
    if (cut != std::string::npos) message = message.substr(cut + 2);
    return false;
  }
};

}  // namespace

bool ParseJsonText(const std::string& text, Json& out, std::string& error) {
  out = Json::parse(text, nullptr, /*allow_exceptions=*/false);
  if (!out.is_discarded()) return true;
  ErrorCatcher catcher;
  Json::sax_parse(text, &catcher);
  error = catcher.message.empty() ? "malformed JSON" : catcher.message;
  // The failed parse left a discarded value in out; null replaces it, so callers are handed an
  // ordinary JSON value.
  out = nullptr;
  return false;
}

}  // namespace eng
