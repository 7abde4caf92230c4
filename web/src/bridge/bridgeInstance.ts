// The page's one engine bridge, made on first use and kept for the page's lifetime.
import { loadEngineInPage } from '../engine/loadEngineInPage';
import { EngineBridge } from './engineBridge';

let instance: EngineBridge | null = null;

export function getEngineBridge(): EngineBridge {
  instance ??= new EngineBridge(loadEngineInPage);
  return instance;
}
