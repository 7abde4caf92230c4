// Writes files in the reader's layout: the version text, six section records
// (the last one pointing at the object map), the objects, then the map. Used
// by the tests, the fuzzing seeds and the benchmark generator.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace cad::dwg::testing {

class DwgFileBuilder {
 public:
  explicit DwgFileBuilder(std::string version = "AC1015")
      : version_(std::move(version)), records_begin_(version_ == "AC1027" ? 11 : 13) {
    bytes_.assign(version_.begin(), version_.end());
    bytes_.resize(records_begin_ + 6 * 9, 0);
  }

  // Each object writer answers the object's offset.
  std::uint64_t line(double x1, double y1, double x2, double y2) { return object(1, {x1, y1, x2, y2}); }
  std::uint64_t circle(double x, double y, double r) { return object(2, {x, y, r}); }
  std::uint64_t arc(double x, double y, double r, double a0, double a1) { return object(3, {x, y, r, a0, a1}); }
  std::uint64_t polyline(const std::vector<std::pair<double, double>>& points) {
    return polyline_counted(static_cast<std::uint32_t>(points.size()), points);
  }
  // A count that may disagree with the points written.
  std::uint64_t polyline_counted(std::uint32_t count, const std::vector<std::pair<double, double>>& points) {
    const std::uint64_t at = start(4);
    put(count);
    for (auto [x, y] : points) {
      put(x);
      put(y);
    }
    return at;
  }
  std::uint64_t layer(const std::string& name, std::uint8_t colour) {
    const std::uint64_t at = start(5);
    put_text(name);
    bytes_.push_back(colour);
    return at;
  }
  std::uint64_t text(double height, double rotation, const std::string& content, double x, double y) {
    const std::uint64_t at = start(6);
    put(height);
    put(rotation);
    put_text(content);
    put(x);
    put(y);
    return at;
  }
  std::uint64_t point(double x, double y) { return object(7, {x, y}); }
  std::uint64_t block(const std::string& name, double x, double y, std::uint64_t definition) {
    const std::uint64_t at = start(8);
    put_text(name);
    put(x);
    put(y);
    put(definition);
    return at;
  }
  std::uint64_t ellipse(double x, double y, double ax, double ay, double ratio) {
    return object(9, {x, y, ax, ay, ratio});
  }
  std::uint64_t raw(const std::vector<std::uint8_t>& bytes) {
    const std::uint64_t at = bytes_.size();
    bytes_.insert(bytes_.end(), bytes.begin(), bytes.end());
    return at;
  }

  // An entry of the map; entries must come in ascending handle and offset.
  void entry(std::uint64_t handle, std::uint64_t offset) { entries_.emplace_back(handle, offset); }

  // The whole file: the map after the objects, in sections of at most 255 bytes.
  std::vector<std::uint8_t> build() const {
    std::vector<std::uint8_t> file = bytes_;
    const std::uint64_t map_at = file.size();
    std::vector<std::uint8_t> section;
    std::uint64_t handle = 0, offset = 0;
    const auto flush = [&] {
      if (section.empty()) return;
      file.push_back(static_cast<std::uint8_t>(section.size()));
      file.insert(file.end(), section.begin(), section.end());
      section.clear();
    };
    for (auto [h, o] : entries_) {
      std::vector<std::uint8_t> pair;
      encode(h - handle, pair);
      encode(o - offset, pair);
      handle = h;
      offset = o;
      if (section.size() + pair.size() > 255) flush();
      section.insert(section.end(), pair.begin(), pair.end());
    }
    flush();
    const std::uint64_t map_size = file.size() - map_at;
    const std::size_t last_record = records_begin_ + 5 * 9;
    put_u32(file, last_record + 1, static_cast<std::uint32_t>(map_at));
    put_u32(file, last_record + 5, static_cast<std::uint32_t>(map_size));
    return file;
  }

  // A 7-bit map number of one to four bytes.
  static void encode(std::uint64_t value, std::vector<std::uint8_t>& out) {
    for (int i = 0; i < 4; ++i) {
      const std::uint8_t low = value & 0x7F;
      value >>= 7;
      if (value == 0 || i == 3) {
        out.push_back(low);
        return;
      }
      out.push_back(low | 0x80);
    }
  }

  static void put_u32(std::vector<std::uint8_t>& file, std::size_t at, std::uint32_t v) {
    std::memcpy(file.data() + at, &v, 4);
  }

 private:
  std::uint64_t start(std::uint8_t type) {
    const std::uint64_t at = bytes_.size();
    bytes_.push_back(type);
    return at;
  }
  std::uint64_t object(std::uint8_t type, std::initializer_list<double> values) {
    const std::uint64_t at = start(type);
    for (double v : values) put(v);
    return at;
  }
  template <class T>
  void put(T v) {
    const auto* p = reinterpret_cast<const std::uint8_t*>(&v);
    bytes_.insert(bytes_.end(), p, p + sizeof v);
  }
  void put_text(const std::string& s) {
    bytes_.push_back(static_cast<std::uint8_t>(s.size()));
    bytes_.insert(bytes_.end(), s.begin(), s.end());
  }

  std::string version_;
  std::size_t records_begin_;
  std::vector<std::uint8_t> bytes_;
  std::vector<std::pair<std::uint64_t, std::uint64_t>> entries_;
};

}  // namespace cad::dwg::testing
