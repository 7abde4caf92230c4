// The built-in command table: every command the program knows by name, in the
// order completion lists them, each with the factory that makes it and its
// traits, or none when the page performs the command itself. A new command is
// its own file and one row here.
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "annotate/field_command.h"
#include "annotate/mtext_command.h"
#include "annotate/table_command.h"
#include "annotate/text_command.h"
#include "blocks/attdef_command.h"
#include "blocks/bedit_command.h"
#include "blocks/block_command.h"
#include "blocks/dynblock_command.h"
#include "blocks/insert_command.h"
#include "blocks/xclip_command.h"
#include "blocks/xref_command.h"
#include "cad/command/command_registry.h"
#include "dimension/angular_dimensions.h"
#include "dimension/dimedit_command.h"
#include "dimension/dimoverride_command.h"
#include "dimension/leader_command.h"
#include "dimension/linear_dimensions.h"
#include "dimension/ordinate_dimension.h"
#include "dimension/quick_dimension.h"
#include "dimension/radial_dimensions.h"
#include "dimension/tolerance_command.h"
#include "draw/arc_command.h"
#include "draw/circle_command.h"
#include "draw/divide_command.h"
#include "draw/donut_command.h"
#include "draw/ellipse_command.h"
#include "draw/enclosing_polyline_command.h"
#include "draw/face3d_command.h"
#include "draw/hatch_command.h"
#include "draw/line_command.h"
#include "draw/mesh3d_command.h"
#include "draw/multiline_command.h"
#include "draw/point_command.h"
#include "draw/polygon_command.h"
#include "draw/polyline_command.h"
#include "draw/rectangle_command.h"
#include "draw/revision_cloud_command.h"
#include "draw/solid_command.h"
#include "draw/spline_command.h"
#include "draw/wipeout_command.h"
#include "draw/xline_command.h"
#include "modify/array_command.h"
#include "modify/break_command.h"
#include "modify/chamfer_command.h"
#include "modify/draw_order_command.h"
#include "modify/erase_explode_commands.h"
#include "modify/fillet_command.h"
#include "modify/join_command.h"
#include "modify/lengthen_command.h"
#include "modify/match_properties_command.h"
#include "modify/offset_command.h"
#include "modify/pedit_command.h"
#include "modify/splinedit_command.h"
#include "modify/stretch_command.h"
#include "modify/transform_commands.h"
#include "modify/trim_extend_commands.h"
#include "inquiry/area_command.h"
#include "inquiry/list_command.h"
#include "inquiry/measuregeom_command.h"
#include "modify/group_command.h"
#include "modify/hatchedit_command.h"
#include "modify/overkill_command.h"
#include "settings/layer_command.h"
#include "settings/ltscale_command.h"
#include "settings/purge_command.h"
#include "view/plan_command.h"
#include "view/ucs_command.h"
#include "view/vpoint_command.h"
#include "view/vport_command.h"

namespace cad {
namespace {

// One table entry. build_command_registry turns the name, aliases, category and description into a
// registry command, and turns the factory, when there is one, into a factory keyed by the name.
struct Row {
  // The upper-case name used in four places: the name table's self entry, the completion row's
  // name, the factory key and, through named, the id of a factory that has none.
  std::string_view name;
  // Each alias becomes a name-table key pointing at this row's name. If two rows list the same
  // alias, the later row's add_command overwrites the entry, so row order decides which command
  // that alias starts.
  std::vector<std::string_view> aliases;
  // Read back by registry.category_of. Typed text that resolves to this row reports this category,
  // while names without a row report none.
  CommandCategory category;
  // Shown beside the name in completion results. It is copied into an owned string when
  // registered.
  std::string_view description;
  // None: the page performs the command. A factory without an id is named
  // after its row.
  std::optional<CommandFactory> factory;
};

using C = CommandCategory;
// A row given this gets no factory. registry.start still finds the name but reports UiOnly, so the
// page acts on it.
constexpr std::optional<CommandFactory> kUiOnly = std::nullopt;
// A command this engine has no object for yet.
constexpr CommandFactory kPlanned{};
// The same, offered the current selection when started by its name.
constexpr CommandFactory kPlannedWithSelection{.takes_preselection = true};

// Takes the traits a row wants (id, chains, takes_preselection, draw_from_numbers) and fills in
// only make, so each row's designated initialisers stay short and the result stays a constant
// expression.
template <class Command>
constexpr CommandFactory built(CommandFactory traits = {}) {
  // Replaces any make passed in traits, so the object maker is always the instance for Command.
  traits.make = &make_command_object<Command>;
  return traits;
}

// Factories that several rows share.
constexpr CommandFactory kMultiline = built<draw::MultilineCommand>({.id = "MULTILINE"});
// Shared by LEADER and MLEADER. Because the id is already set, named leaves it alone, and the
// factory registered under LEADER has the id MLEADER.
constexpr CommandFactory kMLeader = built<dimensions::LeaderCommand>({.id = "MLEADER"});
// Built without the template: make points at XrefCommand::list, so XREF and XREFLIST both start
// the listing and both have the id XREF. The attach, detach, unload and reload rows give only
// make, so each takes its own row name as id.
constexpr CommandFactory kXref{.id = "XREF", .make = &blocks::XrefCommand::list};

// One row a command, kept one line each.
// clang-format off
const std::vector<Row>& rows() {
  // A function-local static, built on the first call and shared by every later one. add_command
  // appends rows in this order, and completion keeps this order among results with equal scores.
  static const std::vector<Row> kRows = {
      {"LINE", {"L"}, C::Draw, "绘制直线段", built<draw::LineCommand>({.chains = true, .draw_from_numbers = &draw::LineCommand::from_numbers})},
      {"CIRCLE", {"C"}, C::Draw, "绘制圆", built<draw::CircleCommand>({.draw_from_numbers = &draw::CircleCommand::from_numbers})},
      {"ARC", {"A"}, C::Draw, "绘制圆弧", built<draw::ArcCommand>()},
      {"POLYLINE", {"PL", "PE"}, C::Draw, "绘制多段线", built<draw::PolylineCommand>()},
      {"RECTANGLE", {"REC"}, C::Draw, "绘制矩形", built<draw::RectangleCommand>()},
      {"POLYGON", {"POL"}, C::Draw, "绘制正多边形", built<draw::PolygonCommand>()},
      {"ELLIPSE", {"EL"}, C::Draw, "绘制椭圆", built<draw::EllipseCommand>()},
      {"SPLINE", {"SPL"}, C::Draw, "绘制样条曲线", built<draw::SplineCommand>()},
      {"POINT", {"PO"}, C::Draw, "绘制点", built<draw::PointCommand>()},
      {"XLINE", {"XL"}, C::Draw, "绘制构造线", built<draw::ConstructionLineCommand>()},
      {"RAY", {}, C::Draw, "绘制射线", built<draw::RayCommand>()},
      {"DONUT", {"DO"}, C::Draw, "绘制圆环", built<draw::DonutCommand>()},
      {"WIPEOUT", {"WPE"}, C::Draw, "绘制遮罩", built<draw::WipeoutCommand>()},
      {"REVISIONCLOUD", {"REVCLOUD"}, C::Draw, "修订云线", built<draw::RevisionCloudCommand>()},
      {"SOLID", {}, C::Draw, "二维实心填充", built<draw::SolidCommand>()},
      {"GROUP", {"G"}, C::Modify, "对象编组", built<modify::GroupCommand>()},
      {"DIVIDE", {"DIV"}, C::Draw, "定数等分", built<draw::DivideByCountCommand>()},
      {"MEASURE", {"ME"}, C::Draw, "定距等分", built<draw::MeasureCommand>()},
      {"MEASUREGEOM", {"MEA"}, C::Modify, "测量几何", built<inquiry::MeasuregeomCommand>()},
      {"FIELD", {}, C::Draw, "插入字段", built<annotate::FieldCommand>()},
      {"HATCH", {"H"}, C::Draw, "图案填充", built<draw::HatchCommand>()},
      {"HATCHEDIT", {"HE"}, C::Modify, "编辑填充", built<modify::HatcheditCommand>({.takes_preselection = true})},
      {"OVERKILL", {}, C::Modify, "删除重复对象", built<modify::OverkillCommand>({.takes_preselection = true})},
      {"BOUNDARY", {"BO"}, C::Draw, "创建边界", built<draw::BoundaryCommand>()},
      {"REGION", {"REG"}, C::Draw, "创建面域", built<draw::RegionCommand>()},
      {"TABLE", {}, C::Draw, "创建表格", built<annotate::TableCommand>()},
      {"MULTILINE", {"ML"}, C::Draw, "绘制多线", kMultiline},
      {"ERASE", {"E"}, C::Modify, "删除对象", built<modify::EraseCommand>({.takes_preselection = true})},
      {"COPY", {"CO"}, C::Modify, "复制对象", built<modify::CopyCommand>({.takes_preselection = true})},
      {"MOVE", {"M"}, C::Modify, "移动对象", built<modify::MoveCommand>({.takes_preselection = true})},
      {"ROTATE", {"RO"}, C::Modify, "旋转对象", built<modify::RotateCommand>({.takes_preselection = true})},
      {"SCALE", {"SC"}, C::Modify, "缩放对象", built<modify::ScaleCommand>({.takes_preselection = true})},
      {"MIRROR", {"MI"}, C::Modify, "镜像对象", built<modify::MirrorCommand>({.takes_preselection = true})},
      {"OFFSET", {"O"}, C::Modify, "偏移对象", built<modify::OffsetCommand>({.takes_preselection = true})},
      {"TRIM", {"TR"}, C::Modify, "修剪对象", built<modify::TrimCommand>()},
      {"EXTEND", {"EX"}, C::Modify, "延伸对象", built<modify::ExtendCommand>()},
      {"FILLET", {"F"}, C::Modify, "圆角", built<modify::FilletCommand>()},
      {"CHAMFER", {"CHA"}, C::Modify, "倒角", built<modify::ChamferCommand>()},
      {"ARRAY", {"AR"}, C::Modify, "阵列", built<modify::ArrayCommand>({.takes_preselection = true})},
      {"EXPLODE", {"X"}, C::Modify, "分解对象", built<modify::ExplodeCommand>({.takes_preselection = true})},
      {"STRETCH", {"S"}, C::Modify, "拉伸对象", built<modify::StretchCommand>({.takes_preselection = true})},
      {"BREAK", {"BR"}, C::Modify, "打断对象", built<modify::BreakCommand>({.takes_preselection = true})},
      {"JOIN", {"J"}, C::Modify, "合并对象", built<modify::JoinCommand>()},
      {"PEDIT", {"PE"}, C::Modify, "编辑多段线", built<modify::PeditCommand>({.takes_preselection = true})},
      {"SPLINEDIT", {"SPE"}, C::Modify, "编辑样条曲线", built<modify::SplineditCommand>()},
      {"MATCHPROP", {"MA"}, C::Modify, "特性匹配", built<modify::MatchPropertiesCommand>()},
      {"LENGTHEN", {"LEN"}, C::Modify, "拉长/缩短对象", built<modify::LengthenCommand>()},
      {"DIMLINEAR", {"DLI"}, C::Dimension, "线性标注", built<dimensions::DimLinearCommand>()},
      {"DIMALIGNED", {"DAL"}, C::Dimension, "对齐标注", built<dimensions::DimAlignedCommand>()},
      {"DIMANGULAR", {"DAN"}, C::Dimension, "角度标注", built<dimensions::DimAngularCommand>()},
      {"DIMRADIUS", {"DRA"}, C::Dimension, "半径标注", built<dimensions::DimRadiusCommand>()},
      {"DIMDIAMETER", {"DDI"}, C::Dimension, "直径标注", built<dimensions::DimDiameterCommand>()},
      {"DIMORDINATE", {"DOR"}, C::Dimension, "坐标标注", built<dimensions::DimOrdinateCommand>()},
      {"DIMCONTINUE", {"DCO"}, C::Dimension, "连续标注", built<dimensions::DimContinueCommand>()},
      {"DIMBASELINE", {"DBA"}, C::Dimension, "基线标注", built<dimensions::DimBaselineCommand>()},
      {"QDIM", {}, C::Dimension, "快速标注", built<dimensions::QuickDimensionCommand>()},
      {"LEADER", {"LE"}, C::Dimension, "引线标注", kMLeader},
      {"MLEADER", {"MLD"}, C::Dimension, "多重引线", kMLeader},
      {"TOLERANCE", {"TOL"}, C::Dimension, "公差标注", built<dimensions::ToleranceCommand>()},
      {"XREFATTACH", {"XA"}, C::Block, "附加外部参照", CommandFactory{.make = &blocks::XrefCommand::attach}},
      {"XREFDETACH", {"XD"}, C::Block, "分离外部参照", CommandFactory{.make = &blocks::XrefCommand::detach}},
      {"XREFUNLOAD", {}, C::Block, "卸载外部参照", CommandFactory{.make = &blocks::XrefCommand::unload}},
      {"XREFRELOAD", {}, C::Block, "重载外部参照", CommandFactory{.make = &blocks::XrefCommand::reload}},
      {"XREFLIST", {}, C::Block, "列出外部参照", kXref},
      {"XREF", {"XR"}, C::Block, "外部参照管理", kXref},
      {"XCLIP", {}, C::Block, "剪裁外部参照或块参照", built<blocks::XclipCommand>({.takes_preselection = true})},
      {"DIMARC", {}, C::Dimension, "弧长标注", built<dimensions::DimArcCommand>()},
      {"DIMJOGGED", {}, C::Dimension, "折弯半径标注", built<dimensions::DimJoggedCommand>()},
      {"TEXT", {}, C::Draw, "单行文字", built<annotate::TextCommand>()},
      {"MTEXT", {"MT", "T"}, C::Draw, "多行文字", built<annotate::MTextCommand>()},
      {"UCS", {}, C::View, "用户坐标系", built<view::UcsCommand>()},
      {"3DORBIT", {"3DO"}, C::View, "3D 动态观察（当前 Canvas 为 2D，未启用）", kUiOnly},
      {"ALIGN", {"AL"}, C::Modify, "对齐", built<modify::AlignCommand>({.takes_preselection = true})},
      {"LAYER", {"LA"}, C::Layer, "图层管理", kUiOnly},
      {"-LAYER", {"-LA"}, C::Layer, "图层命令行", built<settings::LayerCommand>()},
      {"LAYISO", {}, C::Layer, "隔离图层", kUiOnly},
      {"LAYUNISO", {}, C::Layer, "取消图层隔离", kUiOnly},
      {"LAYON", {}, C::Layer, "打开所有图层", kUiOnly},
      {"LAYOFF", {}, C::Layer, "关闭图层", kUiOnly},
      {"LAYFREEZE", {}, C::Layer, "冻结图层", kUiOnly},
      {"LAYTHAW", {}, C::Layer, "解冻图层", kUiOnly},
      {"LAYLOCK", {}, C::Layer, "锁定图层", kUiOnly},
      {"LAYUNLOCK", {}, C::Layer, "解锁图层", kUiOnly},
      {"LAYMCUR", {}, C::Layer, "设为当前图层", kUiOnly},
      {"PURGE", {"PU"}, C::Database, "清理未使用的命名对象", built<settings::PurgeCommand>()},
      {"MSPACE", {"MS"}, C::View, "进入视口编辑模式", kUiOnly},
      {"PSPACE", {"PS"}, C::View, "返回图纸空间", kUiOnly},
      {"ZOOM", {"Z"}, C::View, "缩放视图", kUiOnly},
      {"PAN", {"P"}, C::View, "平移视图", kUiOnly},
      {"REGEN", {"RE"}, C::View, "重生成", kUiOnly},
      {"REDRAW", {}, C::View, "重画", kUiOnly},
      {"VIEW", {"V"}, C::View, "命名视图", kUiOnly},
      {"VPOINT", {"VP"}, C::View, "3D 视图方向", built<view::VpointCommand>()},
      {"PLAN", {}, C::View, "平面视图", built<view::PlanCommand>()},
      {"NEW", {}, C::File, "新建文件", kUiOnly},
      {"OPEN", {}, C::File, "打开文件", kUiOnly},
      {"SAVE", {}, C::File, "保存文件", kUiOnly},
      {"SAVEAS", {}, C::File, "另存为", kUiOnly},
      {"EXPORT", {}, C::File, "导出", kUiOnly},
      {"IMPORT", {}, C::File, "导入", kUiOnly},
      {"PLOT", {}, C::File, "打印", kUiOnly},
      {"CLOSE", {}, C::File, "关闭文件", kUiOnly},
      {"UNITS", {"UN"}, C::Settings, "图形单位", kUiOnly},
      {"LIMITS", {}, C::Settings, "图形界限", kUiOnly},
      {"LINETYPE", {"LT"}, C::Settings, "线型管理", kUiOnly},
      {"COLOR", {"COL"}, C::Settings, "颜色设置", kUiOnly},
      {"LWEIGHT", {"LW"}, C::Settings, "线宽设置", kUiOnly},
      {"DIMSTYLE", {"D"}, C::Dimension, "标注样式管理", kUiOnly},
      {"DIMEDIT", {"DED"}, C::Dimension, "编辑标注", built<dimensions::DimEditCommand>({.takes_preselection = true})},
      {"TEXTSTYLE", {"ST"}, C::Settings, "文字样式", kUiOnly},
      {"SNAP", {}, C::Settings, "捕捉设置", kUiOnly},
      {"GRID", {}, C::Settings, "栅格设置", kUiOnly},
      {"ORTHO", {}, C::Settings, "正交模式", kUiOnly},
      {"POLAR", {}, C::Settings, "极轴追踪", kUiOnly},
      {"OSNAP", {"OS"}, C::Settings, "对象捕捉设置", kUiOnly},
      {"OPTIONS", {"OP"}, C::Settings, "选项", kUiOnly},
      {"GETVAR", {}, C::Settings, "获取系统变量值", kUiOnly},
      {"SETVAR", {}, C::Settings, "设置系统变量值", kUiOnly},
      {"LTSCALE", {"LTS"}, C::Settings, "设置全局线型比例因子", built<settings::LtscaleCommand>()},
      {"VPORT", {}, C::View, "视口比例/锁定管理", built<view::VportCommand>()},
      {"BLOCK", {"B"}, C::Block, "创建块", built<blocks::BlockCommand>()},
      {"INSERT", {"I"}, C::Block, "插入块", built<blocks::InsertCommand>()},
      {"WBLOCK", {"W"}, C::Block, "写块", kUiOnly},
      {"ATTDEF", {"ATT"}, C::Block, "定义块属性", built<blocks::AttdefCommand>()},
      {"BEDIT", {}, C::Block, "块编辑器", built<blocks::BeditCommand>()},
      {"DYNBLOCK", {}, C::Block, "动态块可见性切换", built<blocks::DynblockCommand>()},
      {"UNDO", {"U"}, C::File, "撤销", kPlanned},
      {"REDO", {}, C::File, "重做", kPlanned},
      {"SELECT", {}, C::Modify, "选择对象", kUiOnly},
      {"PROPERTIES", {"PR"}, C::Modify, "属性面板", kUiOnly},
      {"LIST", {"LI"}, C::Modify, "列表信息", built<inquiry::ListCommand>({.takes_preselection = true})},
      {"DIST", {"DI"}, C::Modify, "距离查询", kUiOnly},
      {"AREA", {"AA"}, C::Modify, "面积查询", built<inquiry::AreaCommand>({.takes_preselection = true})},
      {"ID", {}, C::View, "点坐标查询", kUiOnly},
      {"HELP", {"?"}, C::File, "帮助", kUiOnly},
      {"DRAWORDER", {"DRAWORDERFRONT", "DRAWORDERBACK"}, C::Modify, "显示次序", built<modify::DrawOrderCommand>({.takes_preselection = true})},
      {"MLINE", {}, C::Draw, "绘制多线（同 MULTILINE）", kMultiline},
  };
  // Returns a reference to the static, so the references row_named hands out stay valid for the
  // rest of the program.
  return kRows;
}
// clang-format on

// Short names that are not in the alias column. MLINE is one of them although
// it has a row: typing it starts MULTILINE, and DTEXT is typed but never
// offered in completion.
constexpr std::pair<std::string_view, std::string_view> kExtraAliases[] = {
    {"MLINE", "MULTILINE"}, {"DTEXT", "TEXT"},    {"3DO", "3DORBIT"}, {"VP", "VPOINT"},
    {"LTS", "LTSCALE"},     {"DLI", "DIMLINEAR"}, {"U", "UNDO"},
};

// Names without a row (typed, never offered in completion) and their
// factories.
constexpr std::pair<std::string_view, CommandFactory> kUnlistedCommands[] = {
    {"DIMOVERRIDE", built<dimensions::DimOverrideCommand>()},
    {"3DFACE", built<draw::Face3DCommand>()},
    {"3DMESH", built<draw::Mesh3DCommand>()},
};

// Aliases bound to their command's factory as well, so they keep starting it
// after a user removes the alias entry from the name table.
constexpr std::pair<std::string_view, std::string_view> kAliasFactories[] = {
    {"VP", "VPOINT"}, {"LTS", "LTSCALE"}, {"DLI", "DIMLINEAR"}, {"XA", "XREFATTACH"}, {"U", "UNDO"},
};

// Gives a factory an id only when it has none. For example, a factory from built with default
// traits registered for ARC gets the id ARC, while kMultiline registered for MLINE keeps
// MULTILINE.
CommandFactory named(CommandFactory factory, std::string_view name) {
  if (factory.id.empty()) factory.id = name;
  return factory;
}

// Finds a row by exact, case-sensitive name with a linear scan. It is used only for the targets of
// kAliasFactories, each of which must be a row name.
const Row& row_named(std::string_view name) {
  for (const Row& row : rows())
    if (row.name == name) return row;
  // A kAliasFactories target with no row stops build_command_registry with this exception instead
  // of binding an alias to nothing.
  throw std::logic_error("no command row " + std::string(name));
}

}  // namespace

// Fills the registry in five passes in a fixed order. Row names come first so that kExtraAliases,
// applied next, can overwrite them, and all factories are added after every name exists.
CommandRegistry build_command_registry() {
  CommandRegistry registry;
  for (const Row& row : rows()) {
    // Copies the views into owned strings, because the registry keeps std::string names, aliases
    // and descriptions.
    registry.add_command(std::string(row.name), std::vector<std::string>(row.aliases.begin(), row.aliases.end()),
                         row.category, std::string(row.description));
  }
  // Runs after every row is added. MLINE's own row made MLINE a self entry, and this pass repoints
  // it at MULTILINE, so lookup of MLINE follows it to MULTILINE while the MLINE row still shows in
  // completion. Entries that repeat a row alias, such as VP for VPOINT, just set the same target
  // again.
  for (const auto& [alias, name] : kExtraAliases) registry.set_name_entry(alias, std::string(name));
  // Rows marked kUiOnly are skipped here, so they keep a name but have no factory.
  for (const Row& row : rows())
    if (row.factory) registry.add_factory(row.name, named(*row.factory, row.name));
  // These get a factory but no name entry or row. Lookup of DIMOVERRIDE finds nothing, yet
  // factory_for falls back to the normalised typed text and finds the factory. The command
  // therefore starts, while category_of and completion know nothing of it.
  for (const auto& [name, factory] : kUnlistedCommands) registry.add_factory(name, named(factory, name));
  // Registers the target row's factory a second time under the alias key, with the target row's
  // name as id. For example, VP gets VPOINT's factory with the id VPOINT.
  for (const auto& [alias, name] : kAliasFactories) {
    // The next line dereferences row.factory unchecked, so each target here must be a row that
    // carries a factory, not kUiOnly.
    const Row& row = row_named(name);
    // For U this binds kPlanned under the id UNDO, so U reports a factory start exactly as UNDO
    // does.
    registry.add_factory(alias, named(*row.factory, row.name));
  }
  // Returned by value. Later alias edits change only the registry, never the constant tables in
  // this file.
  return registry;
}

}  // namespace cad
