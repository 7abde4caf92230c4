// The page's block store, insert store and attribute visibility, made once per
// controller and shared by the commands, the attribute dialog and the hooks.
import { AttributeVisibility } from './AttributeVisibility';
import { BlockStore } from './BlockStore';
import { InsertStore } from './InsertStore';

export interface ClientAttributes {
  readonly blocks: BlockStore;
  readonly inserts: InsertStore;
  readonly visibility: AttributeVisibility;
}

export function newClientAttributes(): ClientAttributes {
  return { blocks: new BlockStore(), inserts: new InsertStore(), visibility: new AttributeVisibility() };
}
