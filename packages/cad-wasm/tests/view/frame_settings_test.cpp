/*
 * Checks that frame_settings_json returns the view, the requested system variables and the layer
 * lineweights together as one JSON object with sorted keys. A requested name the table lacks is
 * reported as null. A names argument that is not a JSON array of strings requests no variables.
 */
#include "cad/engine/view/frame_settings.h"

#include <gtest/gtest.h>

using namespace cad;

namespace frame_settings_test {

// Builds a layer with a fresh random id; lineweight is in hundredths, so 50 is reported as 0.5.
Layer layer_with_lineweight(const std::string& name, int hundredths) {
  Layer layer;
  layer.id = Uuid::random_v4();
  layer.name = name;
  layer.lineweight = hundredths;
  return layer;
}

}  // namespace frame_settings_test

// The "Default" layer's -3 lineweight gives no entry. Each variable keeps its type, so the real
// LTSCALE set from 2 prints as 2.0.
TEST(FrameSettings, OneAnswerHoldsTheViewTheAskedVariablesAndTheLayerLineweights) {
  Document doc;
  doc.change_layers().put(frame_settings_test::layer_with_lineweight("Walls", 50));
  doc.change_layers().put(frame_settings_test::layer_with_lineweight("Default", -3));
  doc.change_sysvars().set_real("LTSCALE", 2);
  doc.change_sysvars().set_int("GRIDMODE", 1);
  doc.change_sysvars().set_text("DIMCLRD", "ByBlock");
  View2D view;
  view.set_canvas_size(800, 600);
  view.set_view(2, 10, 20);
  EXPECT_EQ(frame_settings_json(view, doc, R"(["LTSCALE","NOSUCHVAR","DIMCLRD","GRIDMODE"])"),
            R"({"layerLineweights":{"Walls":0.5},"sysvars":{"DIMCLRD":"ByBlock","GRIDMODE":1,"LTSCALE":2.0,)"
            R"("NOSUCHVAR":null},"view":{"height":600.0,"offsetX":10.0,"offsetY":20.0,"scale":2.0,"width":800.0}})");
}

// None of these is an array of strings: empty text, a bare word, an object, and an array of a
// number and null.
TEST(FrameSettings, NamesThatAreNoListAskNothing) {
  Document doc;
  View2D view;
  for (const char* names : {"", "LTSCALE", "{\"a\":1}", "[1, null]"})
    EXPECT_EQ(Json::parse(frame_settings_json(view, doc, names)).at("sysvars"), Json::object()) << names;
}
