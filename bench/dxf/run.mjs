// DXF load and save benchmark of the WebAssembly engine under Node, beside two
// readers of the same file in the same run: the npm package dxf-parser
// (parseSync, in this process) and Debian's python3-ezdxf (readfile, timed
// inside Python). Run by hand, never from tests:
//
//   node bench/dxf/run.mjs [--no-ezdxf] [--native DIR] [--baseline DIST] FILE...
//
// Per file: WebAssembly load_dxf (best of 3, a fresh CadEngine each) and
// save_dxf_to_string (best of 3), dxf-parser parseSync (best of 3), ezdxf
// readfile (one run; --no-ezdxf skips it, it takes minutes on a million
// entities), and the time and peak memory of one WebAssembly load in a fresh
// Node process (the first load of a page: code not yet optimised, memory not
// yet grown), and once more with the memory that load grew to written first
// (what is left of the first load's cost once fresh memory costs nothing:
// on a virtual machine the first write to every page can cost more than the
// load's own work). With --native DIR the native dxf_load_bench and dxf_save_bench
// of DIR (scripts/bench.sh builds them in build/bench/bench) run on the file too.
// With --baseline DIST (a dist/ folder of another build of the engine, e.g. a
// copy of main's) that engine's warm and fresh-process loads and heap are
// measured in the same run, and the table gives this build's figures as
// ratios of its.
// Files come from bench/dxf/gen_mixed_dxf.py; scripts/bench-dxf.sh does it all.
import { execFileSync, spawnSync } from 'node:child_process';
import { existsSync, readFileSync, statSync, writeFileSync } from 'node:fs';
import { dirname, join, resolve } from 'node:path';
import { createRequire } from 'node:module';
import { fileURLToPath, pathToFileURL } from 'node:url';
import { getHeapStatistics } from 'node:v8';

const here = dirname(fileURLToPath(import.meta.url));
const repo = resolve(here, '..', '..');
const RUNS = 3;
// dxf-parser keeps every line of the file as its own string: a million
// entities need several gigabytes of JavaScript heap.
const HEAP_MB = 12288;

async function engineModule(dist = null) {
  if (dist) {
    const createCadEngineModule = createRequire(import.meta.url)(join(dist, 'cad-engine.js'));
    return createCadEngineModule({ wasmBinary: readFileSync(join(dist, 'cad-engine.wasm')) });
  }
  const { loadEngine } = await import(pathToFileURL(join(repo, 'packages/cad-wasm/node.mjs')).href);
  return loadEngine();
}

function seconds(start) {
  return Number(process.hrtime.bigint() - start) / 1e9;
}

function best(runs, fn) {
  const times = [];
  let last;
  for (let i = 0; i < runs; i += 1) {
    const start = process.hrtime.bigint();
    last = fn(i);
    times.push(seconds(start));
  }
  return { seconds: Math.min(...times), first: times[0], last };
}

// A field of /proc/self/status in bytes ("VmRSS:", "VmHWM:").
function statusBytes(field) {
  const line = readFileSync('/proc/self/status', 'utf8').split('\n').find((l) => l.startsWith(field));
  return line ? Number.parseInt(line.slice(field.length), 10) * 1024 : 0;
}

// Child mode: one load in a fresh process; prints the memory figures as JSON.
// With touchBytes, that much memory is taken from the module, written page by
// page and given back before the load.
async function memoryChild(path, dist, touchBytes) {
  const m = await engineModule(dist);
  const text = readFileSync(path, 'utf8');
  let touchSeconds = 0;
  if (touchBytes > 0) {
    const start = process.hrtime.bigint();
    const block = m._malloc(touchBytes);
    const memory = Object.values(m.asm).find((value) => value instanceof WebAssembly.Memory);
    const bytes = new Uint8Array(memory.buffer);
    for (let i = block; i < block + touchBytes; i += 4096) bytes[i] = 0;
    m._free(block);
    touchSeconds = seconds(start);
  }
  const engine = new m.CadEngine();
  globalThis.gc?.();
  const heapBefore = m.HEAPU8.buffer.byteLength;
  // Lowers the peak (VmHWM) to the present resident size, so the peak read
  // after the load is the load's own.
  writeFileSync('/proc/self/clear_refs', '5');
  const rssBefore = statusBytes('VmRSS:');
  const start = process.hrtime.bigint();
  const answer = JSON.parse(engine.load_dxf(text));
  const coldSeconds = seconds(start);
  const peak = statusBytes('VmHWM:');
  const heapAfter = m.HEAPU8.buffer.byteLength;
  engine.delete();
  process.stdout.write(JSON.stringify({ answer, coldSeconds, touchSeconds, rssBefore, peak, heapBefore, heapAfter }));
}

function measureMemory(path, dist = null, touchBytes = 0) {
  const args = ['--expose-gc', fileURLToPath(import.meta.url), '--memory-child', path, dist ?? '-', String(touchBytes)];
  const child = spawnSync(process.execPath, args,
    { encoding: 'utf8', maxBuffer: 1 << 20 });
  if (child.status !== 0) throw new Error(`memory child failed: ${child.stderr}`);
  return JSON.parse(child.stdout);
}

function ezdxfSeconds(path) {
  const script = 'import sys, time, ezdxf\n'
    + 't = time.perf_counter(); doc = ezdxf.readfile(sys.argv[1]); s = time.perf_counter() - t\n'
    + 'print(s, len(doc.modelspace()))\n';
  const run = spawnSync('/usr/bin/python3', ['-c', script, path], { encoding: 'utf8' });
  if (run.status !== 0) {
    console.log(`  ezdxf: not available (${(run.stderr || run.error?.message || '').trim().split('\n').pop()})`);
    return null;
  }
  const [s, count] = run.stdout.trim().split(/\s+/).map(Number);
  return { seconds: s, entities: count };
}

// Runs the native benchmarks on the file; their lines are printed as they are.
function nativeSeconds(dir, path) {
  const run = (name, args) => {
    const exe = join(dir, name);
    if (!existsSync(exe)) return null;
    const out = execFileSync(exe, args, { encoding: 'utf8', cwd: repo });
    for (const line of out.trim().split('\n')) console.log(`  native ${line}`);
    const found = /best of \d+ ([0-9.]+) s/.exec(out);
    return found ? Number(found[1]) : null;
  };
  return { load: run('dxf_load_bench', ['--no-ezdxf', path]), save: run('dxf_save_bench', [path]) };
}

async function ensureDxfParser() {
  if (!existsSync(join(here, 'node_modules', 'dxf-parser'))) {
    console.log('installing dxf-parser into bench/dxf/node_modules');
    execFileSync('npm', ['install', '--prefix', here, '--no-audit', '--no-fund'], { stdio: 'inherit' });
  }
  return (await import('dxf-parser')).default;
}

// Warm loads (best of RUNS) of one engine module.
function warmLoad(m, text) {
  const load = best(RUNS, () => {
    const engine = new m.CadEngine();
    const answer = JSON.parse(engine.load_dxf(text));
    engine.delete();
    return { answer };
  });
  if (load.last.answer.status !== 'ok') throw new Error(`load_dxf failed: ${load.last.answer.message}`);
  return load;
}

async function benchFile(path, m, DxfParser, options) {
  const bytes = statSync(path).size;
  console.log(`\n${path} (${(bytes / 1e6).toFixed(1)} MB)`);
  const text = readFileSync(path, 'utf8');
  const row = { file: path, mb: bytes / 1e6 };

  const load = warmLoad(m, text);
  row.entities = load.last.answer.entities;
  row.wasmLoad = load.seconds;
  // Later runs reuse the memory the first one grew and touched; the first is what a page opening the file pays.
  console.log(`  wasm load_dxf: ${load.seconds.toFixed(3)} s (best of ${RUNS}; first ${load.first.toFixed(3)} s),`
    + ` ${row.entities} entities (block members included)`);

  const engine = new m.CadEngine();
  engine.load_dxf(text);
  const save = best(RUNS, () => engine.save_dxf_to_string().length);
  engine.delete();
  row.wasmSave = save.seconds;
  console.log(`  wasm save_dxf_to_string: ${save.seconds.toFixed(3)} s (best of ${RUNS}),`
    + ` ${(save.last / 1e6).toFixed(1)} MB of text`);

  const parsed = best(RUNS, () => new DxfParser().parseSync(text).entities.length);
  row.dxfParser = parsed.seconds;
  console.log(`  dxf-parser parseSync: ${parsed.seconds.toFixed(3)} s (best of ${RUNS}), ${parsed.last} entities`);
  globalThis.gc?.();

  if (options.ezdxf) {
    const ez = ezdxfSeconds(path);
    if (ez) {
      row.ezdxf = ez.seconds;
      console.log(`  ezdxf readfile: ${ez.seconds.toFixed(3)} s (one run), ${ez.entities} model-space entities`);
    }
  }

  const mem = measureMemory(path);
  row.peakMultiple = (mem.peak - mem.rssBefore) / bytes;
  row.heapMultiple = mem.heapAfter / bytes;
  row.wasmCold = mem.coldSeconds;
  console.log(`  wasm load in a fresh process: ${mem.coldSeconds.toFixed(3)} s; peak memory`
    + ` ${((mem.peak - mem.rssBefore) / 1e6).toFixed(0)} MB above the process with the text read`
    + ` (${row.peakMultiple.toFixed(2)}x the file); wasm heap ${(mem.heapBefore / 1e6).toFixed(0)}`
    + ` -> ${(mem.heapAfter / 1e6).toFixed(0)} MB (${row.heapMultiple.toFixed(2)}x the file)`);

  const touched = measureMemory(path, null, mem.heapAfter);
  row.wasmColdTouched = touched.coldSeconds;
  console.log(`  wasm load in a fresh process with ${(mem.heapAfter / 1e6).toFixed(0)} MB written first`
    + ` (${touched.touchSeconds.toFixed(3)} s): ${touched.coldSeconds.toFixed(3)} s`);

  // Heap per entity: the memory the load grew, the room for its text (if it
  // holds one) included.
  row.heapPerEntity = (mem.heapAfter - mem.heapBefore) / row.entities;
  console.log(`  wasm heap grown per entity: ${row.heapPerEntity.toFixed(0)} bytes`);

  if (options.baseline) {
    const base = warmLoad(options.baselineModule, text);
    const baseMem = measureMemory(path, options.baseline);
    row.baseWarm = base.seconds;
    row.baseCold = baseMem.coldSeconds;
    row.baseHeapMultiple = baseMem.heapAfter / bytes;
    row.basePeakMultiple = (baseMem.peak - baseMem.rssBefore) / bytes;
    row.baseHeapPerEntity = (baseMem.heapAfter - baseMem.heapBefore) / row.entities;
    console.log(`  baseline: wasm load_dxf ${base.seconds.toFixed(3)} s (best of ${RUNS}), fresh process`
      + ` ${baseMem.coldSeconds.toFixed(3)} s, wasm heap ${row.baseHeapMultiple.toFixed(2)}x the file,`
      + ` ${row.baseHeapPerEntity.toFixed(0)} bytes per entity`);
  }

  if (options.native) {
    const native = nativeSeconds(options.native, path);
    row.nativeLoad = native.load;
    row.nativeSave = native.save;
  }
  return row;
}

function printTable(rows) {
  const f = (x, digits = 3) => (x == null ? '-' : x.toFixed(digits));
  const ratio = (a, b) => (a == null || b == null ? '-' : `${(a / b).toFixed(1)}x`);
  const columns = [
    ['file MB', (r) => f(r.mb, 1)],
    ['entities', (r) => String(r.entities)],
    ['native load s', (r) => f(r.nativeLoad)],
    ['native save s', (r) => f(r.nativeSave)],
    ['wasm load s', (r) => f(r.wasmLoad)],
    ['wasm cold s', (r) => f(r.wasmCold)],
    ['wasm save s', (r) => f(r.wasmSave)],
    ['dxf-parser s', (r) => f(r.dxfParser)],
    ['ezdxf s', (r) => f(r.ezdxf)],
    ['ezdxf/wasm', (r) => ratio(r.ezdxf, r.wasmLoad)],
    ['dxf-parser/wasm', (r) => ratio(r.dxfParser, r.wasmLoad)],
    ['peak mem/file', (r) => `${f(r.peakMultiple, 2)}x`],
    ['wasm heap/file', (r) => `${f(r.heapMultiple, 2)}x`],
    ['heap B/entity', (r) => f(r.heapPerEntity, 0)],
    ['cold/warm', (r) => ratio(r.wasmCold, r.wasmLoad)],
    ['cold written/warm', (r) => ratio(r.wasmColdTouched, r.wasmLoad)],
  ];
  if (rows.some((r) => r.baseWarm != null)) {
    columns.push(
      ['base cold/warm', (r) => ratio(r.baseCold, r.baseWarm)],
      ['warm vs base', (r) => ratio(r.wasmLoad, r.baseWarm)],
      ['cold vs base', (r) => ratio(r.wasmCold, r.baseCold)],
      ['base heap/file', (r) => `${f(r.baseHeapMultiple, 2)}x`],
      ['base B/entity', (r) => f(r.baseHeapPerEntity, 0)],
    );
  }
  const cells = [columns.map(([name]) => name), ...rows.map((r) => columns.map(([, get]) => get(r)))];
  const widths = columns.map((_, i) => Math.max(...cells.map((row) => row[i].length)));
  console.log('');
  for (const row of cells) console.log(row.map((cell, i) => cell.padStart(widths[i])).join('  '));
  console.log('\ntargets (WebAssembly): ezdxf/wasm >= 25x, dxf-parser/wasm >= 6x, cold/warm <= 1.4x, wasm heap <= 3x the file');
}

async function main(argv) {
  if (argv[0] === '--memory-child') return memoryChild(argv[1], argv[2] === '-' ? null : argv[2], Number(argv[3]));
  const options = { ezdxf: true, native: null, baseline: null, baselineModule: null };
  const files = [];
  for (let i = 0; i < argv.length; i += 1) {
    if (argv[i] === '--no-ezdxf') options.ezdxf = false;
    else if (argv[i] === '--native') options.native = resolve(argv[(i += 1)]);
    else if (argv[i] === '--baseline') options.baseline = resolve(argv[(i += 1)]);
    else files.push(resolve(argv[i]));
  }
  if (files.length === 0) {
    console.error('usage: node bench/dxf/run.mjs [--no-ezdxf] [--native DIR] [--baseline DIST] FILE...');
    process.exitCode = 2;
    return undefined;
  }
  if (getHeapStatistics().heap_size_limit < HEAP_MB * 0.9 * 2 ** 20) {
    const again = spawnSync(process.execPath,
      [`--max-old-space-size=${HEAP_MB}`, '--expose-gc', fileURLToPath(import.meta.url), ...argv], { stdio: 'inherit' });
    process.exitCode = again.status ?? 1;
    return undefined;
  }
  const DxfParser = await ensureDxfParser();
  const m = await engineModule();
  if (options.baseline) options.baselineModule = await engineModule(options.baseline);
  const rows = [];
  for (const file of files) rows.push(await benchFile(file, m, DxfParser, options));
  printTable(rows);
  return undefined;
}

await main(process.argv.slice(2));
