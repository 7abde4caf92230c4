/*
 * Maps a CommandFactory value to a newly created line, circle, arc or point drawing command. Any
 * other value gives a null pointer, which a caller has to check before use.
 */
#include "cad/command/make_command.h"

#include "draw/arc_command.h"
#include "draw/circle_command.h"
#include "draw/line_command.h"
#include "draw/point_command.h"

namespace cad {

std::unique_ptr<InteractiveCommand> make_command(CommandFactory factory) {
  switch (factory) {
    case CommandFactory::Line: return std::make_unique<draw::LineCommand>();
    case CommandFactory::Circle: return std::make_unique<draw::CircleCommand>();
    case CommandFactory::Arc: return std::make_unique<draw::ArcCommand>();
    case CommandFactory::Point: return std::make_unique<draw::PointCommand>();
    default: return nullptr;
  }
}

}  // namespace cad
