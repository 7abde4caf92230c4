// How a paper-space viewport shows the model: the placement of model
// coordinates on the sheet, the clip on the sheet, and the model window it
// reaches; and the records of the model drawn through it.
#pragma once

#include <memory>
#include <optional>

#include "cad/engine/display/display_record.h"

namespace cad::display {

struct ViewportView {
  geom::Mat4 to_paper;
  std::shared_ptr<const ClipBoundary> clip;  // on the sheet
  Box2 model_window;                         // the model box its clip reaches
};

// Nothing for the sheet itself (viewport id 1), a viewport switched off, or
// one without a size or a view height.
std::optional<ViewportView> viewport_view(const ViewportEntity& viewport);

// Hands over the records of the model entities the viewport shows (those
// on layers it freezes left out), placed on the sheet, clipped and named
// after the viewport (insert_id), in draw order.
void expand_viewport(const DisplayContext& ctx, const ViewportEntity& viewport, ExpansionBudget& budget,
                     const RecordSink& emit);

}  // namespace cad::display
