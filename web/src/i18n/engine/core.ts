// English of the messages the engine's drawing model and its facade answer
// with outside any command (layer changes, polyline edits, the direct editing
// calls) and of the answers the page gives in the engine's place, keyed by
// the Chinese text; "{}" marks a value.
export const CORE_TRANSLATIONS: Readonly<Record<string, string>> = {
  // layers
  '图层名不能为空': 'The layer name cannot be empty',
  '图层已存在': 'The layer already exists',
  '不能删除当前图层': 'The current layer cannot be deleted',
  '不能删除图层 0': 'Layer 0 cannot be deleted',
  '新名称无效或已存在': 'The new name is invalid or already exists',
  '原图层不存在': 'The layer does not exist',

  // polyline vertices and the direct editing calls
  '顶点索引 {} 超出范围 (共 {} 个)': 'Vertex index {} out of range ({} in all)',
  '无可合并的对象': 'Nothing to join',
  '参数错误: {}': 'Bad argument: {}',
  '参数错误: 选项须为 JSON 对象': 'Bad argument: the options must be a JSON object',
  '参数错误: 缺少 action': 'Bad argument: action is missing',
  '参数错误: index 须为整数': 'Bad argument: index must be a whole number',
  '参数错误: x 和 y 须为有限数值': 'Bad argument: x and y must be finite numbers',
  '未知操作: {}': 'Unknown operation: {}',
  '缺少目标实体': 'The target entity is missing',
  '未知模式: {}': 'Unknown mode: {}',
  '拉长失败（实体类型不支持或图层锁定）': 'Lengthen failed (unsupported entity type or locked layer)',
  '缺少源实体': 'The source entity is missing',
  '缺少参照实体': 'The reference entity is missing',

  // the drawing area
  '无法获取 WebGL2 上下文': 'Could not get a WebGL2 context',

  // external references answered by the page in the browser
  'XREF 参数解析失败: {}': 'XREF arguments could not be read: {}',
  'XREF "{}" 未找到': 'XREF "{}" not found',
  'XREF {} 需要 name 和 path': 'XREF {} needs name and path',
  'XREF {}: {} = {}（overlay，不加载嵌套）': 'XREF {}: {} = {} (overlay, nested references not loaded)',
  'XREF RELOAD: （无参照）': 'XREF RELOAD: (no references)',
  '已附加 {} 个外部参照': '{} external references attached',
  '未知 XREF 操作: {}': 'Unknown XREF operation: {}',
  'WASM/前端: state→Loaded; host DXF re-parse not available in browser':
    'WASM/page: state→Loaded; host DXF re-parse not available in browser',
};
