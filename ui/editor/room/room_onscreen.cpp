/*
 * Finds the first sprite or line of a room's template that reaches outside the play area at two
 * screen shapes. FromScene copies the numbers it needs out of the scene's JSON into a layout, and
 * Room turns that layout and an aspect into a rectangle centred on the origin. RoomOffScreen
 * flattens the template with Walk into one box per drawn thing, then compares the boxes with the
 * rectangle for each aspect. A layout has to be filled by FromScene first if it is to reflect the
 * scene; otherwise the struct's defaults apply.
 */
#include "ui/editor/room/room_onscreen.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

using eng::Json;

namespace {

constexpr double kSlack = 0.01;  // world units: rounding in the template's numbers
constexpr double kScreenWidth = 1080;
constexpr double kBanner = 150;  // the banner's height at the reference size

// Follows a path such as "Canvas/Header" one name per level and takes the first sibling of that
// name. The result points into roots, which must outlive it.
const Json* Find(const Json& roots, const std::string& path) {
  const Json* found = nullptr;
  size_t start = 0;
  const Json* level = &roots;
  while (start <= path.size()) {
    const size_t slash = path.find('/', start);
    const std::string name =
        path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
    // Cleared at each level, so a missing name gives null and not the parent found before it.
    found = nullptr;
    for (const Json& o : *level) {
      if (o.value("name", "") == name) found = &o;
      if (found) break;
    }
    if (!found || slash == std::string::npos) return found;
    // Static because level still points at it on the next turn of the loop.
    static const Json none = Json::array();
    level = found->contains("children") ? &(*found)["children"] : &none;
    start = slash + 1;
  }
  return found;
}

// Takes null for o, so a failed Find can be passed straight in and comes out as null again.
const Json* ComponentOf(const Json* o, const char* type) {
  if (!o || !o->contains("components")) return nullptr;
  for (const Json& c : (*o)["components"]) {
    if (c.value("type", "") == type) return &c;
  }
  return nullptr;
}

// A 2D affine matrix (a, b, c, d, tx, ty).
using M = std::array<double, 6>;

// Parent times local: the child's position is turned and scaled by the parent before the parent's
// own position is added. With a parent at (2, 0) turned 90 degrees, a child at (1, 0) lands at (2,
// 1).
M Compose(const M& p, const Json& o) {
  const Json t = o.value("transform", Json::object());
  const Json pos = t.value("position", Json::array({0, 0}));
  const Json rot = t.value("rotation", Json::array({0, 0, 0}));
  const Json scale = t.value("scale", Json::array({1, 1}));
  const double angle = (rot.size() > 2 ? rot[2].get<double>() : 0) * M_PI / 180;
  const double sx = scale[0].get<double>(), sy = scale.size() > 1 ? scale[1].get<double>() : 1;
  const double c = std::cos(angle), s = std::sin(angle);
  const M l = {c * sx,
               s * sx,
               -s * sy,
               c * sy,
               pos[0].get<double>(),
               pos.size() > 1 ? pos[1].get<double>() : 0};
  return {p[0] * l[0] + p[2] * l[1],        p[1] * l[0] + p[3] * l[1],
          p[0] * l[2] + p[2] * l[3],        p[1] * l[2] + p[3] * l[3],
          p[0] * l[4] + p[2] * l[5] + p[4], p[1] * l[4] + p[3] * l[5] + p[5]};
}

struct Extent {
  std::string name;
  double x0, y0, x1, y1;
};

// Goes depth first, a parent's boxes before its children's, so the order of out is the order in
// which problems are reported.
void Walk(const Json& o, const M& parent, const std::string& path, const RoomArtSize& artSize,
          std::vector<Extent>& out) {
  const M m = Compose(parent, o);
  const std::string name = path.empty() ? o.value("name", "") : path + "/" + o.value("name", "");
  // Returning here skips the children too, so nothing under a Background is measured.
  if (o.value("name", "") == "Background") return;
  for (const Json& c : o.value("components", Json::array())) {
    const std::string type = c.value("type", "");
    if (type == "SpriteRenderer") {
      eng::Vec2 size;
      if (!artSize(c.value("sprite", ""), size)) continue;
      double xs[4], ys[4];
      int k = 0;
      // All four corners go through the matrix because a turned sprite needs a bigger upright box:
      // a 1.28 square at 45 degrees reaches 0.91 from its centre, not 0.64.
      for (int sx : {-1, 1}) {
        for (int sy : {-1, 1}) {
          const double px = sx * size.x / 2, py = sy * size.y / 2;
          xs[k] = m[0] * px + m[2] * py + m[4];
          ys[k++] = m[1] * px + m[3] * py + m[5];
        }
      }
      out.push_back({name, *std::min_element(xs, xs + 4), *std::min_element(ys, ys + 4),
                     *std::max_element(xs, xs + 4), *std::max_element(ys, ys + 4)});
    } else if (type == "LineRenderer" && !c.value("positions", Json::array()).empty()) {
      // Half of the thicker end is added on both axes around each point, so the box may be a
      // little larger than a tapering line.
      const double half = std::max(c.value("startWidth", 0.0), c.value("endWidth", 0.0)) / 2;
      // Starts inside out so that the first point sets all four sides; the test for empty
      // positions above guarantees there is one.
      Extent e{name, 1e9, 1e9, -1e9, -1e9};
      for (const Json& p : c["positions"]) {
        e.x0 = std::min(e.x0, p[0].get<double>() - half);
        e.x1 = std::max(e.x1, p[0].get<double>() + half);
        e.y0 = std::min(e.y0, p[1].get<double>() - half);
        e.y1 = std::max(e.y1, p[1].get<double>() + half);
      }
      out.push_back(e);
    }
  }
  for (const Json& child : o.value("children", Json::array())) Walk(child, m, name, artSize, out);
}

}  // namespace

// Fills a local layout and copies it to out at the end, so a scene refused with an error leaves
// out as it was.
bool RoomScreenLayout::FromScene(const Json& scene, RoomScreenLayout& out, std::string& error) {
  // A copy that framing, rect and scaler point into; it has to live until the last of them is
  // read.
  const Json roots = scene.value("roots", Json::array());
  const Json* framing = nullptr;
  for (const Json& root : roots) framing = framing ? framing : ComponentOf(&root, "PlayAreaCamera");
  if (!framing) return (error = "no PlayAreaCamera to measure the play area by"), false;
  RoomScreenLayout layout;
  for (auto [field, band] :
       {std::pair{"header", &layout.header}, std::pair{"footer", &layout.footer}}) {
    const Json* rect = ComponentOf(Find(roots, framing->value(field, "")), "RectTransform");
    // With both anchors at one height, sizeDelta's y is the band's height itself; a stretched
    // rectangle would add a share of its parent's height to it.
    if (!rect || (*rect)["anchorMin"][1] != (*rect)["anchorMax"][1]) {
      return (error = std::string("PlayAreaCamera's ") + field +
                      " is not a rectangle anchored to one height"),
             false;
    }
    *band = {(*rect)["anchorMin"][1].get<double>(), (*rect)["anchoredPosition"][1].get<double>(),
             (*rect)["pivot"][1].get<double>(), (*rect)["sizeDelta"][1].get<double>()};
  }
  const std::string header = framing->value("header", "");
  // The canvas is the root that the header's path starts with: "Canvas/Header" gives "Canvas", and
  // a path without a slash is used whole.
  const Json* scaler = ComponentOf(Find(roots, header.substr(0, header.find('/'))), "CanvasScaler");
  if (!scaler) return (error = "the header's canvas has no CanvasScaler"), false;
  layout.reference = {scaler->at("referenceResolution")[0].get<float>(),
                      scaler->at("referenceResolution")[1].get<float>()};
  if (framing->contains("levelSize")) {
    layout.levelSize = {(*framing)["levelSize"][0].get<float>(),
                        (*framing)["levelSize"][1].get<float>()};
  }
  out = layout;
  return true;
}

std::array<double, 4> RoomScreenLayout::Room(double aspect) const {
  const double width = kScreenWidth, height = kScreenWidth / aspect;
  // The canvas matches the width on screens narrower than 9:16, the height on wider ones.
  const double rounded = std::round(width / height * 100) / 100;
  const double match = rounded < 0.56 ? 0.0 : rounded > 0.56 ? 1.0 : 0.5;
  // Blends the two ratios by their logarithms, so a match of 0.5 gives their geometric mean. At
  // 1080 by 2340 with a 1080 by 1920 reference, match is 0 and the scale is 1.
  const double scale = std::exp((1 - match) * std::log(width / reference.x) +
                                match * std::log(height / reference.y));
  // In canvas units up from the canvas's bottom. On a canvas 1920 high, anchor 1, position -20,
  // pivot 1 and height 180 give 1720.
  auto bottomOf = [&](const Band& b) {
    const double canvas = height / scale;
    return b.anchorY * canvas + b.positionY - b.pivotY * b.height;
  };
  double top = bottomOf(header) * scale;
  const double banner = kBanner * std::min(width / reference.x, height / reference.y);
  double bottom = std::max(banner, (bottomOf(footer) + footer.height) * scale);
  // Bands that leave no more than a pixel between them are ignored and the full height is used;
  // otherwise perUnit could be zero or negative.
  if (top - bottom <= 1) {
    bottom = 0;
    top = height;
  }
  // Pixels per level unit, the smaller ratio so that the whole level fits: 1080 over 9 is 120, a
  // 1500 pixel strip over 16 is 93.75, and 93.75 is taken.
  const double perUnit = std::min(width / levelSize.x, (top - bottom) / levelSize.y);
  const double halfW = std::min(width / perUnit, static_cast<double>(levelSize.x)) / 2;
  const double halfH = std::min((top - bottom) / perUnit, static_cast<double>(levelSize.y)) / 2;
  return {-halfW, -halfH, halfW, halfH};
}

std::string RoomOffScreen(const std::string& file, const Json& templateJson,
                          const RoomScreenLayout& layout, const RoomArtSize& artSize,
                          std::string* offender) {
  if (offender) offender->clear();
  std::vector<Extent> extents;
  const M identity = {1, 0, 0, 1, 0, 0};
  // The walk starts at the children, so the template's own transform is not applied and paths
  // begin below its name.
  for (const Json& child : templateJson.value("children", Json::array()))
    Walk(child, identity, "", artSize, extents);
  const std::pair<const char*, double> aspects[] = {{"9:16", 9.0 / 16}, {"9:19.5", 9.0 / 19.5}};
  // Aspects are the outer loop: an object that fails at 9:16 is reported before an earlier one
  // that fails only at 9:19.5.
  for (auto [aspectName, aspect] : aspects) {
    const auto [x0, y0, x1, y1] = layout.Room(aspect);
    for (const Extent& e : extents) {
      // out is how far the box passes that side, negative while inside: a right side at 4.80
      // against an edge at 4.50 gives 0.30.
      const struct {
        double out, limit;
        const char *edge, *words;
      } sides[] = {{x0 - e.x0, x0, "left", "the screen's left edge"},
                   {e.x1 - x1, x1, "right", "the screen's right edge"},
                   {y0 - e.y0, y0, "bottom", "the bottom edge, over the banner"},
                   {e.y1 - y1, y1, "top", "the top edge, under the progress strip"}};
      for (const auto& side : sides) {
        if (side.out <= kSlack) continue;
        // A very long file or object name cuts the line short at 511 characters; offender still
        // gets the full path.
        char line[512];
        std::snprintf(
            line, sizeof line,
            "%s: %s reaches %.2f units past %s (%s edge at %.2f, %s); move it into the play area",
            file.c_str(), e.name.c_str(), side.out, side.words, side.edge, std::abs(side.limit),
            aspectName);
        if (offender) *offender = e.name;
        return line;
      }
    }
  }
  return "";
}
