// The window shell's global page interface: a script put into every page of
// the shell's windows before the page's own scripts. It gives the page
// window.__VANTREL__ with core.invoke(command, args) (a promise answered by the
// host, or rejected with its error text) and event.listen(event, callback),
// which the shell grants only where the permission set allows listening.
#pragma once

#include <string>
#include <string_view>

namespace vantrel::shell {

// Name of the script message handler that carries invoke requests.
inline constexpr std::string_view kMessageHandlerName = "vantrel";

std::string_view core_page_script();

// A script that hands `payload_json` to the page's listeners of `event`.
std::string event_delivery_script(std::string_view event, std::string_view payload_json);

}  // namespace vantrel::shell
