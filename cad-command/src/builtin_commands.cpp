// The built-in command table: every command the program knows by name, in the
// order completion lists them, with the factory that starts each one or none
// when the page performs the command itself.
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "cad/command/command_registry.h"

namespace cad {
namespace {

struct Row {
  std::string_view name;
  std::vector<std::string_view> aliases;
  CommandCategory category;
  std::string_view description;
  std::optional<CommandFactory> factory;
};

using C = CommandCategory;
using F = CommandFactory;
constexpr std::optional<CommandFactory> kUiOnly = std::nullopt;

const std::vector<Row>& rows() {
  static const std::vector<Row> kRows = {
      {"LINE", {"L"}, C::Draw, "绘制直线段", F::Line},
      {"CIRCLE", {"C"}, C::Draw, "绘制圆", F::Circle},
      {"ARC", {"A"}, C::Draw, "绘制圆弧", F::Arc},
      {"POLYLINE", {"PL", "PE"}, C::Draw, "绘制多段线", F::Polyline},
      {"RECTANGLE", {"REC"}, C::Draw, "绘制矩形", F::Rectangle},
      {"POLYGON", {"POL"}, C::Draw, "绘制正多边形", F::Polygon},
      {"ELLIPSE", {"EL"}, C::Draw, "绘制椭圆", F::Ellipse},
      {"SPLINE", {"SPL"}, C::Draw, "绘制样条曲线", F::Spline},
      {"POINT", {"PO"}, C::Draw, "绘制点", F::Point},
      {"XLINE", {"XL"}, C::Draw, "绘制构造线", F::XLine},
      {"RAY", {}, C::Draw, "绘制射线", F::Ray},
      {"DONUT", {"DO"}, C::Draw, "绘制圆环", F::Donut},
      {"WIPEOUT", {"WPE"}, C::Draw, "绘制遮罩", F::Wipeout},
      {"REVISIONCLOUD", {"REVCLOUD"}, C::Draw, "修订云线", F::RevisionCloud},
      {"SOLID", {}, C::Draw, "二维实心填充", F::Solid},
      {"GROUP", {"G"}, C::Modify, "对象编组", F::Group},
      {"DIVIDE", {"DIV"}, C::Draw, "定数等分", F::Divide},
      {"MEASURE", {"ME"}, C::Draw, "定距等分", F::Measure},
      {"MEASUREGEOM", {"MEA"}, C::Modify, "测量几何", F::MeasureGeom},
      {"FIELD", {}, C::Draw, "插入字段", F::Field},
      {"HATCH", {"H"}, C::Draw, "图案填充", F::Hatch},
      {"HATCHEDIT", {"HE"}, C::Modify, "编辑填充", F::HatchEdit},
      {"OVERKILL", {}, C::Modify, "删除重复对象", F::Overkill},
      {"BOUNDARY", {"BO"}, C::Draw, "创建边界", F::Boundary},
      {"REGION", {"REG"}, C::Draw, "创建面域", F::Region},
      {"TABLE", {}, C::Draw, "创建表格", F::Table},
      {"MULTILINE", {"ML"}, C::Draw, "绘制多线", F::Multiline},
      {"ERASE", {"E"}, C::Modify, "删除对象", F::Erase},
      {"COPY", {"CO"}, C::Modify, "复制对象", F::Copy},
      {"MOVE", {"M"}, C::Modify, "移动对象", F::Move},
      {"ROTATE", {"RO"}, C::Modify, "旋转对象", F::Rotate},
      {"SCALE", {"SC"}, C::Modify, "缩放对象", F::Scale},
      {"MIRROR", {"MI"}, C::Modify, "镜像对象", F::Mirror},
      {"OFFSET", {"O"}, C::Modify, "偏移对象", F::Offset},
      {"TRIM", {"TR"}, C::Modify, "修剪对象", F::Trim},
      {"EXTEND", {"EX"}, C::Modify, "延伸对象", F::Extend},
      {"FILLET", {"F"}, C::Modify, "圆角", F::Fillet},
      {"CHAMFER", {"CHA"}, C::Modify, "倒角", F::Chamfer},
      {"ARRAY", {"AR"}, C::Modify, "阵列", F::Array},
      {"EXPLODE", {"X"}, C::Modify, "分解对象", F::Explode},
      {"STRETCH", {"S"}, C::Modify, "拉伸对象", F::Stretch},
      {"BREAK", {"BR"}, C::Modify, "打断对象", F::Break},
      {"JOIN", {"J"}, C::Modify, "合并对象", F::Join},
      {"PEDIT", {"PE"}, C::Modify, "编辑多段线", F::PEdit},
      {"SPLINEDIT", {"SPE"}, C::Modify, "编辑样条曲线", F::SplineEdit},
      {"MATCHPROP", {"MA"}, C::Modify, "特性匹配", F::MatchProp},
      {"LENGTHEN", {"LEN"}, C::Modify, "拉长/缩短对象", F::Lengthen},
      {"DIMLINEAR", {"DLI"}, C::Dimension, "线性标注", F::DimLinear},
      {"DIMALIGNED", {"DAL"}, C::Dimension, "对齐标注", F::DimAligned},
      {"DIMANGULAR", {"DAN"}, C::Dimension, "角度标注", F::DimAngular},
      {"DIMRADIUS", {"DRA"}, C::Dimension, "半径标注", F::DimRadius},
      {"DIMDIAMETER", {"DDI"}, C::Dimension, "直径标注", F::DimDiameter},
      {"DIMORDINATE", {"DOR"}, C::Dimension, "坐标标注", F::DimOrdinate},
      {"DIMCONTINUE", {"DCO"}, C::Dimension, "连续标注", F::DimContinue},
      {"DIMBASELINE", {"DBA"}, C::Dimension, "基线标注", F::DimBaseline},
      {"QDIM", {}, C::Dimension, "快速标注", F::QDim},
      {"LEADER", {"LE"}, C::Dimension, "引线标注", F::MLeader},
      {"MLEADER", {"MLD"}, C::Dimension, "多重引线", F::MLeader},
      {"TOLERANCE", {"TOL"}, C::Dimension, "公差标注", F::Tolerance},
      {"XREFATTACH", {"XA"}, C::Block, "附加外部参照", F::XrefAttach},
      {"XREFDETACH", {"XD"}, C::Block, "分离外部参照", F::XrefDetach},
      {"XREFUNLOAD", {}, C::Block, "卸载外部参照", F::XrefUnload},
      {"XREFRELOAD", {}, C::Block, "重载外部参照", F::XrefReload},
      {"XREFLIST", {}, C::Block, "列出外部参照", F::Xref},
      {"XREF", {"XR"}, C::Block, "外部参照管理", F::Xref},
      {"XCLIP", {}, C::Block, "剪裁外部参照或块参照", F::XClip},
      {"DIMARC", {}, C::Dimension, "弧长标注", F::DimArc},
      {"DIMJOGGED", {}, C::Dimension, "折弯半径标注", F::DimJogged},
      {"TEXT", {}, C::Draw, "单行文字", F::Text},
      {"MTEXT", {"MT", "T"}, C::Draw, "多行文字", F::MText},
      {"UCS", {}, C::View, "用户坐标系", F::Ucs},
      {"3DORBIT", {"3DO"}, C::View, "3D 动态观察（当前 Canvas 为 2D，未启用）", kUiOnly},
      {"ALIGN", {"AL"}, C::Modify, "对齐", F::Align},
      {"LAYER", {"LA"}, C::Layer, "图层管理", kUiOnly},
      {"-LAYER", {"-LA"}, C::Layer, "图层命令行", F::LayerCommandLine},
      {"LAYISO", {}, C::Layer, "隔离图层", kUiOnly},
      {"LAYUNISO", {}, C::Layer, "取消图层隔离", kUiOnly},
      {"LAYON", {}, C::Layer, "打开所有图层", kUiOnly},
      {"LAYOFF", {}, C::Layer, "关闭图层", kUiOnly},
      {"LAYFREEZE", {}, C::Layer, "冻结图层", kUiOnly},
      {"LAYTHAW", {}, C::Layer, "解冻图层", kUiOnly},
      {"LAYLOCK", {}, C::Layer, "锁定图层", kUiOnly},
      {"LAYUNLOCK", {}, C::Layer, "解锁图层", kUiOnly},
      {"LAYMCUR", {}, C::Layer, "设为当前图层", kUiOnly},
      {"PURGE", {"PU"}, C::Database, "清理未使用的命名对象", F::Purge},
      {"MSPACE", {"MS"}, C::View, "进入视口编辑模式", kUiOnly},
      {"PSPACE", {"PS"}, C::View, "返回图纸空间", kUiOnly},
      {"ZOOM", {"Z"}, C::View, "缩放视图", kUiOnly},
      {"PAN", {"P"}, C::View, "平移视图", kUiOnly},
      {"REGEN", {"RE"}, C::View, "重生成", kUiOnly},
      {"REDRAW", {}, C::View, "重画", kUiOnly},
      {"VIEW", {"V"}, C::View, "命名视图", kUiOnly},
      {"VPOINT", {"VP"}, C::View, "3D 视图方向", F::VPoint},
      {"PLAN", {}, C::View, "平面视图", F::Plan},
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
      {"DIMEDIT", {"DED"}, C::Dimension, "编辑标注", F::DimEdit},
      {"TEXTSTYLE", {"ST"}, C::Settings, "文字样式", kUiOnly},
      {"SNAP", {}, C::Settings, "捕捉设置", kUiOnly},
      {"GRID", {}, C::Settings, "栅格设置", kUiOnly},
      {"ORTHO", {}, C::Settings, "正交模式", kUiOnly},
      {"POLAR", {}, C::Settings, "极轴追踪", kUiOnly},
      {"OSNAP", {"OS"}, C::Settings, "对象捕捉设置", kUiOnly},
      {"OPTIONS", {"OP"}, C::Settings, "选项", kUiOnly},
      {"GETVAR", {}, C::Settings, "获取系统变量值", kUiOnly},
      {"SETVAR", {}, C::Settings, "设置系统变量值", kUiOnly},
      {"LTSCALE", {"LTS"}, C::Settings, "设置全局线型比例因子", F::LtScale},
      {"VPORT", {}, C::View, "视口比例/锁定管理", F::VPort},
      {"BLOCK", {"B"}, C::Block, "创建块", F::Block},
      {"INSERT", {"I"}, C::Block, "插入块", F::Insert},
      {"WBLOCK", {"W"}, C::Block, "写块", kUiOnly},
      {"ATTDEF", {"ATT"}, C::Block, "定义块属性", F::AttDef},
      {"BEDIT", {}, C::Block, "块编辑器", F::BEdit},
      {"DYNBLOCK", {}, C::Block, "动态块可见性切换", F::DynBlock},
      {"UNDO", {"U"}, C::File, "撤销", F::Undo},
      {"REDO", {}, C::File, "重做", F::Redo},
      {"SELECT", {}, C::Modify, "选择对象", kUiOnly},
      {"PROPERTIES", {"PR"}, C::Modify, "属性面板", kUiOnly},
      {"LIST", {"LI"}, C::Modify, "列表信息", F::List},
      {"DIST", {"DI"}, C::Modify, "距离查询", kUiOnly},
      {"AREA", {"AA"}, C::Modify, "面积查询", F::Area},
      {"ID", {}, C::View, "点坐标查询", kUiOnly},
      {"HELP", {"?"}, C::File, "帮助", kUiOnly},
      {"DRAWORDER", {"DRAWORDERFRONT", "DRAWORDERBACK"}, C::Modify, "显示次序", F::DrawOrder},
      {"MLINE", {}, C::Draw, "绘制多线（同 MULTILINE）", F::Multiline},
  };
  return kRows;
}

// Short names that are not in the alias column. MLINE is one of them although
// it has a row: typing it starts MULTILINE, and DTEXT is typed but never
// offered in completion.
constexpr std::pair<std::string_view, std::string_view> kExtraAliases[] = {
    {"MLINE", "MULTILINE"}, {"DTEXT", "TEXT"},    {"3DO", "3DORBIT"}, {"VP", "VPOINT"},
    {"LTS", "LTSCALE"},     {"DLI", "DIMLINEAR"}, {"U", "UNDO"},
};

// Factories bound to names without a row (typed, never offered in completion)
// and to aliases, which keep starting their command after a user removes the
// alias entry from the name table.
constexpr std::pair<std::string_view, CommandFactory> kExtraFactories[] = {
    {"DIMOVERRIDE", F::DimOverride},
    {"3DFACE", F::Face3D},
    {"3DMESH", F::Mesh3D},
    {"VP", F::VPoint},
    {"LTS", F::LtScale},
    {"DLI", F::DimLinear},
    {"XA", F::XrefAttach},
    {"U", F::Undo},
};

}  // namespace

CommandRegistry build_command_registry() {
  CommandRegistry registry;
  for (const Row& row : rows()) {
    registry.add_command(std::string(row.name), std::vector<std::string>(row.aliases.begin(), row.aliases.end()),
                         row.category, std::string(row.description));
  }
  for (const auto& [alias, name] : kExtraAliases) registry.set_name_entry(alias, std::string(name));
  for (const Row& row : rows())
    if (row.factory) registry.add_factory(row.name, *row.factory);
  for (const auto& [name, factory] : kExtraFactories) registry.add_factory(name, factory);
  return registry;
}

}  // namespace cad
