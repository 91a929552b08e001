#include "engine/prefab/json_text.h"

#include <functional>
#include <set>
#include <vector>

namespace eng {
namespace {

// Walks the text only to catch the parser's error, which the non-throwing parse discards.
class ErrorCatcher : public nlohmann::json_sax<Json> {
 public:
  std::string message;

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

void AppendUtf8(std::string& out, unsigned long code) {
  if (code < 0x80) {
    out += static_cast<char>(code);
  } else if (code < 0x800) {
    out += static_cast<char>(0xc0 | (code >> 6));
    out += static_cast<char>(0x80 | (code & 0x3f));
  } else if (code < 0x10000) {
    out += static_cast<char>(0xe0 | (code >> 12));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3f));
    out += static_cast<char>(0x80 | (code & 0x3f));
  } else {
    out += static_cast<char>(0xf0 | (code >> 18));
    out += static_cast<char>(0x80 | ((code >> 12) & 0x3f));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3f));
    out += static_cast<char>(0x80 | (code & 0x3f));
  }
}

// One pass over JSON text that knows only its structure: where values start, how deep they
// nest and which keys each object names. It never recurses and never judges what the parser
// judges anyway: on text that is not JSON it just stops, and the parser names the fault.
class StructureScan {
 public:
  /// Called at the first character of every value with its JSON pointer; return false to stop.
  using ValueVisitor = std::function<bool(const std::string& pointer, size_t line, size_t column)>;

  StructureScan(const std::string& text, ValueVisitor visitor)
      : text_(text), visitor_(std::move(visitor)) {}

  /// Walks the text; "" when it found nothing wrong (or stopped early), else the fault.
  std::string Run() {
    while (at_ < text_.size()) {
      char c = text_[at_];
      if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
        Advance();
      } else if (c == '{' || c == '[') {
        if (!StartValue()) return {};
        if (frames_.size() >= kMaxJsonDepth) {
          return "nested deeper than " + std::to_string(kMaxJsonDepth) + " arrays and objects at " +
                 Here();
        }
        frames_.push_back({c == '{', c == '{', {}, pointer_, {}, 0});
        Advance();
      } else if (c == '}' || c == ']') {
        if (frames_.empty()) return {};
        pointer_ = frames_.back().pointer;
        frames_.pop_back();
        Advance();
      } else if (c == ',') {
        if (frames_.empty()) return {};
        frames_.back().expectKey = frames_.back().object;
        Advance();
      } else if (c == ':') {
        Advance();
      } else if (c == '"') {
        if (!frames_.empty() && frames_.back().object && frames_.back().expectKey) {
          size_t line = line_, column = column_;
          std::string key = ReadString();
          Frame& f = frames_.back();
          f.expectKey = false;
          if (!f.keys.insert(key).second) {
            return "duplicate key \"" + key + "\" at " + Position(line, column);
          }
          f.key = std::move(key);
        } else {
          if (!StartValue()) return {};
          ReadString();
        }
      } else {
        // A number or a literal: everything up to the next separator.
        if (!StartValue()) return {};
        while (at_ < text_.size() &&
               std::string_view(" \t\r\n,:[]{}\"").find(text_[at_]) == std::string_view::npos) {
          Advance();
        }
      }
    }
    return {};
  }

 private:
  struct Frame {
    bool object;
    bool expectKey;
    std::set<std::string> keys;
    std::string pointer;  // of the array or object itself
    std::string key;      // the key whose value comes next (objects)
    size_t index;         // of the next element (arrays)
  };

  static std::string Position(size_t line, size_t column) {
    return "line " + std::to_string(line) + ", column " + std::to_string(column);
  }
  std::string Here() const { return Position(line_, column_); }

  void Advance() {
    if (text_[at_] == '\n') {
      ++line_;
      column_ = 1;
    } else {
      ++column_;
    }
    ++at_;
  }

  // The pointer of the value starting here, for the visitor; false when it asks to stop.
  bool StartValue() {
    if (!visitor_) return true;
    if (!frames_.empty()) {
      Frame& f = frames_.back();
      std::string step = f.object ? EscapePointerStep(f.key) : std::to_string(f.index++);
      pointer_ = f.pointer + "/" + step;
    } else {
      pointer_.clear();
    }
    return visitor_(pointer_, line_, column_);
  }

  static std::string EscapePointerStep(const std::string& key) {
    std::string out;
    for (char c : key) {
      if (c == '~') {
        out += "~0";
      } else if (c == '/') {
        out += "~1";
      } else {
        out += c;
      }
    }
    return out;
  }

  // The string starting at the opening quote, decoded as the parser decodes it, so that two
  // spellings of one key ("a" and "\u0061") compare equal.
  std::string ReadString() {
    std::string out;
    Advance();
    unsigned long pendingHigh = 0;
    while (at_ < text_.size() && text_[at_] != '"') {
      char c = text_[at_];
      if (c != '\\') {
        out += c;
        Advance();
        continue;
      }
      Advance();
      if (at_ >= text_.size()) break;
      char e = text_[at_];
      Advance();
      switch (e) {
        case 'b':
          out += '\b';
          break;
        case 'f':
          out += '\f';
          break;
        case 'n':
          out += '\n';
          break;
        case 'r':
          out += '\r';
          break;
        case 't':
          out += '\t';
          break;
        case 'u': {
          unsigned long code = 0;
          for (int i = 0; i < 4 && at_ < text_.size(); ++i) {
            char h = text_[at_];
            int v = h >= '0' && h <= '9'   ? h - '0'
                    : h >= 'a' && h <= 'f' ? h - 'a' + 10
                    : h >= 'A' && h <= 'F' ? h - 'A' + 10
                                           : 0;
            code = code * 16 + static_cast<unsigned long>(v);
            Advance();
          }
          if (code >= 0xd800 && code < 0xdc00) {
            pendingHigh = code;
            continue;
          }
          if (code >= 0xdc00 && code < 0xe000 && pendingHigh) {
            code = 0x10000 + ((pendingHigh - 0xd800) << 10) + (code - 0xdc00);
          }
          AppendUtf8(out, code);
          break;
        }
        default:
          out += e;
          break;  // \" \\ \/
      }
      pendingHigh = 0;
    }
    if (at_ < text_.size()) Advance();  // the closing quote
    return out;
  }

  const std::string& text_;
  ValueVisitor visitor_;
  size_t at_ = 0;
  size_t line_ = 1;
  size_t column_ = 1;
  std::vector<Frame> frames_;
  std::string pointer_;
};

}  // namespace

bool ParseJsonText(const std::string& text, Json& out, std::string& error) {
  out = nullptr;
  if (std::string fault = StructureScan(text, nullptr).Run(); !fault.empty()) {
    error = fault;
    return false;
  }
  out = Json::parse(text, nullptr, /*allow_exceptions=*/false);
  if (!out.is_discarded()) return true;
  ErrorCatcher catcher;
  Json::sax_parse(text, &catcher);
  error = catcher.message.empty() ? "malformed JSON" : catcher.message;
  out = nullptr;
  return false;
}

std::string JsonPositionOf(const std::string& text, const std::string& pointer) {
  std::string found;
  StructureScan(text, [&](const std::string& at, size_t line, size_t column) {
    if (at != pointer) return true;
    found = "line " + std::to_string(line) + ", column " + std::to_string(column);
    return false;
  }).Run();
  return found;
}

}  // namespace eng
