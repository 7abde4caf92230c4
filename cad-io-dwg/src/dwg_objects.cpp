/*
 * Decodes the object at one byte offset in the file into an entity, a layer or a skipped marker.
 * The type byte picks the layout, and a Cursor then reads little-endian numbers and
 * length-prefixed text after it. Each layout is checked against the bytes left before it is read.
 * A short file answers a past-end skip, while an unknown type or any non-finite number answers a
 * plain skip.
 */
#include "cad/io_dwg/dwg_objects.h"

#include <cmath>
#include <initializer_list>

#include "cad/core/entity_factory.h"
#include "dwg_numbers.h"
#include "dwg_text.h"

namespace cad::dwg {

namespace {

// Type byte values run from 1 to 9; 0 and anything above 9 reach the default case.
enum ObjectType : std::uint8_t {
  kLine = 1, kCircle, kArc, kLightweightPolyline, kLayer, kText, kPoint, kBlockReference, kEllipse
};

// Reads forward through the data of one object. Each read is preceded by a
// check that the object's bytes are there.
struct Cursor {
  Bytes file;
  std::size_t at;
  // This is never negative, because read_object starts at most one past an offset that is already
  // below the file's size.
  std::uint64_t available() const { return file.size() - at; }
  double f64() {
    const double v = read_f64(file, at);
    at += 8;
    return v;
  }
  std::uint8_t u8() { return file[at++]; }
  std::uint32_t u32() {
    const auto v = read_u32(file, at);
    at += 4;
    return v;
  }
  std::uint64_t u64() {
    const auto v = read_u64(file, at);
    at += 8;
    return v;
  }
  std::string text(std::size_t length) {
    std::string s = utf8_lossy(file.subspan(at, length));
    at += length;
    return s;
  }
};

// An object that the file ends before: the file was cut short, or the map
// points past it.
constexpr SkippedObject kPastEnd{true};

// Infinite or undefined numbers would break the extents, the spatial index
// and any DXF written later: such an object is not read.
bool all_finite(std::initializer_list<double> values) {
  for (double v : values)
    if (!std::isfinite(v)) return false;
  return true;
}

DwgObject polyline(Cursor& c) {
  if (c.available() < 4) return kPastEnd;
  const std::uint64_t count = c.u32();
  // 64-bit: a count of four billion needs 64 GiB, which no file can hold.
  if (c.available() < 16 * count) return kPastEnd;
  std::vector<Point3D> vertices;
  vertices.reserve(count);
  for (std::uint64_t i = 0; i < count; ++i) {
    const double x = c.f64(), y = c.f64();
    if (!all_finite({x, y})) return SkippedObject{};
    vertices.push_back({x, y, 0});
  }
  // The flag passed is true once there are three or more vertices.
  return make::polyline(std::move(vertices), count > 2);
}

DwgObject layer(Cursor& c) {
  if (c.available() < 2) return kPastEnd;
  const std::size_t length = c.u8();
  // The length byte has been read; what remains must hold the name and the colour byte, so a name
  // of 5 bytes needs 6.
  if (c.available() < length + 1) return kPastEnd;
  Layer layer;
  // Each layer gets a fresh random id, but the reader later gives layer "0" back the id it already
  // had.
  layer.id = Uuid::random_v4();
  layer.name = c.text(length);
  layer.color = Color::aci(c.u8());
  layer.linetype = "Continuous";
  layer.lineweight = -1;
  return layer;
}

DwgObject text(Cursor& c) {
  if (c.available() < 25) return kPastEnd;
  const double height = c.f64(), rotation = c.f64();
  const std::size_t length = c.u8();
  // The first check covers the two numbers and the length byte. This one, made once the length is
  // known, covers the text and the two position numbers: a 5-byte text needs 21.
  if (c.available() < length + 16) return kPastEnd;
  std::string content = c.text(length);
  const double x = c.f64(), y = c.f64();
  if (!all_finite({height, rotation, x, y})) return SkippedObject{};
  TextEntity t = make::text({x, y, 0}, std::move(content), height);
  t.rotation = rotation;
  return t;
}

DwgObject block_reference(Cursor& c) {
  if (c.available() < 25) return kPastEnd;
  const std::size_t length = c.u8();
  // What remains must hold the name, two position numbers and the 8-byte definition handle; the
  // check of 25 above is this case for an empty name.
  if (c.available() < length + 24) return kPastEnd;
  std::string name = c.text(length);
  const double x = c.f64(), y = c.f64();
  const std::uint64_t definition = c.u64();
  if (!all_finite({x, y})) return SkippedObject{};
  BlockEntity b = make::block_reference(std::move(name), {x, y, 0}, {});
  // A handle of 0 leaves the block without a definition reference.
  if (definition != 0) b.definition_ref = ObjectRef{ObjectRef::Kind::HardPointer, definition};
  return b;
}

}  // namespace

DwgObject read_object(Bytes file, std::uint64_t offset) {
  if (offset >= file.size()) return kPastEnd;
  // The cast is exact since offset is below the file size. Reading starts after the type byte,
  // which may leave no bytes at all.
  Cursor c{file, static_cast<std::size_t>(offset) + 1};
  switch (file[offset]) {
    case kLine: {
      if (c.available() < 32) return kPastEnd;
      const double x1 = c.f64(), y1 = c.f64(), x2 = c.f64(), y2 = c.f64();
      // A break falls to the plain skip at the end, which is not counted as past the end.
      if (!all_finite({x1, y1, x2, y2})) break;
      return make::line({x1, y1, 0}, {x2, y2, 0});
    }
    case kCircle: {
      if (c.available() < 24) return kPastEnd;
      const double x = c.f64(), y = c.f64(), r = c.f64();
      if (!all_finite({x, y, r})) break;
      return make::circle({x, y, 0}, r);
    }
    case kArc: {
      if (c.available() < 40) return kPastEnd;
      const double x = c.f64(), y = c.f64(), r = c.f64(), start = c.f64(), end = c.f64();
      if (!all_finite({x, y, r, start, end})) break;
      return make::arc({x, y, 0}, r, start, end);
    }
    case kLightweightPolyline: return polyline(c);
    case kLayer: return layer(c);
    case kText: return text(c);
    case kPoint: {
      if (c.available() < 16) return kPastEnd;
      const double x = c.f64(), y = c.f64();
      if (!all_finite({x, y})) break;
      return make::point({x, y, 0});
    }
    case kBlockReference: return block_reference(c);
    case kEllipse: {
      if (c.available() < 40) return kPastEnd;
      const double x = c.f64(), y = c.f64(), ax = c.f64(), ay = c.f64(), ratio = c.f64();
      if (!all_finite({x, y, ax, ay, ratio})) break;
      return make::ellipse({x, y, 0}, {ax, ay, 0}, ratio);
    }
    default: break;
  }
  return SkippedObject{};
}

}  // namespace cad::dwg
