/*
 * Builds lookup tables from the document once, at construction: each layer's resolved colour,
 * lineweight in millimetres, hidden flag and linetype look keyed by layer id, each text style's
 * font, the id of layer "0", and whether MIRRTEXT is zero. The per-entity questions (hidden,
 * colour, lineweight, linetype) are then answered from these tables and the entity's own
 * properties, without reading the layer table again. The context keeps a reference to the
 * document, which must therefore outlive it. The free functions resolve an entity colour against
 * its layer's colour and map linetypes to the names sent to renderers.
 */
#include "cad/engine/display/display_context.h"

#include <variant>

#include "cad/core/linetype_names.h"

namespace cad::display {
namespace {

constexpr Rgb kWhite{255, 255, 255};

Rgb layer_rgb(const Color& c) {
  switch (c.kind) {
    case Color::Kind::Rgb: return {c.r, c.g, c.b};
    // ACI index 0, and any kind other than Rgb or Aci on a layer, shows white.
    case Color::Kind::Aci: return c.aci_index() == 0 ? kWhite : aci_rgb(c.aci_index());
    default: return kWhite;
  }
}

bool mirrtext_is_zero(const SysvarTable& vars) {
  const auto value = vars.get("MIRRTEXT");
  // A missing MIRRTEXT, or one of another type, counts as non-zero, leaving readable_text_ false.
  if (!value) return false;
  if (const auto* i = std::get_if<std::int64_t>(&*value)) return *i == 0;
  if (const auto* d = std::get_if<double>(&*value)) return *d == 0.0;
  return false;
}

}  // namespace

DisplayContext::DisplayContext(const Document& doc)
    : doc_(doc), linetypes_(doc), shown_space_(displayed_space(doc)) {
  for (const Layer& layer : doc.layers().records()) {
    LayerFacts facts;
    facts.name = layer.name;
    facts.color = layer_rgb(layer.color);
    // The layer stores hundredths of a millimetre: 25 becomes 0.25. A negative value leaves the
    // lineweight unset.
    if (layer.lineweight >= 0) facts.lineweight_mm = layer.lineweight / 100.0;
    facts.hides = !layer.on || layer.frozen;
    facts.linetype = layer.linetype;
    facts.linetype_look = linetypes_.look(layer.linetype, 1.0);
    // A layer linetype that is not a standard one is shown as continuous on screen.
    facts.screen_linetype = linetype_name(standard_linetype(layer.linetype).value_or(Linetype::Continuous));
    // The first record of an id wins, as the layer table's own lookup does.
    layers_.emplace(layer.id, std::move(facts));
    // Only the first layer named "0" is taken.
    if (layer.name == "0" && !has_layer_zero_) {
      layer_zero_ = layer.id;
      has_layer_zero_ = true;
    }
  }
  for (const TextStyle& style : doc.tables().text_styles.records())
    fonts_.emplace(style.name, style.font_file.empty() ? style.font : style.font_file);
  readable_text_ = mirrtext_is_zero(doc.sysvars());
}

const LayerFacts* DisplayContext::layer(const LayerId& id) const {
  auto it = layers_.find(id);
  return it == layers_.end() ? nullptr : &it->second;
}

const std::string& DisplayContext::layer_name(const LayerId& id) const {
  static const std::string kNone;
  const LayerFacts* facts = layer(id);
  return facts ? facts->name : kNone;
}

bool DisplayContext::is_layer_zero(const LayerId& id) const { return has_layer_zero_ && id == layer_zero_; }

bool DisplayContext::hidden(const EntityProperties& p) const {
  if (!p.visible) return true;
  const LayerFacts* facts = layer(p.layer);
  // An entity on a layer missing from the table counts as shown.
  return facts && facts->hides;
}

Rgb DisplayContext::color(const EntityProperties& p) const {
  const LayerFacts* facts = layer(p.layer);
  // A layer missing from the table gives white for ByLayer colours.
  return resolve_color(p.color, facts ? facts->color : kWhite);
}

std::optional<double> DisplayContext::lineweight(const EntityProperties& p) const {
  // The entity's own lineweight is used only when positive; otherwise the layer's, and none for a
  // layer missing from the table.
  if (const auto own = p.lineweight.millimetres(); own && *own > 0) return own;
  const LayerFacts* facts = layer(p.layer);
  return facts ? facts->lineweight_mm : std::nullopt;
}

LinetypeShown DisplayContext::linetype(const EntityProperties& p) const {
  switch (p.linetype) {
    case Linetype::Continuous:
    case Linetype::ByBlock: return {};
    case Linetype::ByLayer: {
      const LayerFacts* facts = layer(p.layer);
      if (!facts) return {};
      // A scale of exactly 1.0 reuses the look built at construction; any other scale builds a
      // fresh one.
      if (p.linetype_scale == 1.0) return {facts->linetype_look, facts->screen_linetype};
      return {linetypes_.look(facts->linetype, p.linetype_scale), facts->screen_linetype};
    }
    default: return {linetypes_.look(linetype_name_of(p), p.linetype_scale), linetype_name(p.linetype)};
  }
}

const std::string* DisplayContext::font_file(const std::string& style_name) const {
  auto it = fonts_.find(style_name);
  return it == fonts_.end() ? nullptr : &it->second;
}

std::string color_hex(Rgb rgb) { return hex_color_lower(rgb); }

Rgb resolve_color(const Color& own, Rgb layer_color) {
  switch (own.kind) {
    case Color::Kind::ByLayer: return layer_color;
    // ByBlock is not resolved against any block here and always gives white.
    case Color::Kind::ByBlock: return kWhite;
    case Color::Kind::Rgb: return {own.r, own.g, own.b};
    case Color::Kind::Aci: return own.aci_index() == 0 ? kWhite : aci_rgb(own.aci_index());
  }
  return kWhite;
}

std::string_view linetype_name(Linetype linetype) {
  switch (linetype) {
    case Linetype::Dashed: return "dashed";
    case Linetype::Dotted: return "dotted";
    default: return "continuous";
  }
}

// Zero, negative and NaN scales all give 1.0, since each fails the comparison.
double display_linetype_scale(double scale) { return scale > 0 ? scale : 1.0; }

}  // namespace cad::display
