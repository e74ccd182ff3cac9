// Writes the self-contained web page: the template page/pet.html.in with the style, the
// page's scripts, the table worker's script, the programs' module (its JavaScript) and its
// WebAssembly (base64) put in place.
//
//   node assemble-page.mjs PAGE_SOURCE_DIR MODULE_DIR OUTPUT_HTML
import { readFileSync, writeFileSync, mkdirSync } from 'node:fs';
import { dirname, join } from 'node:path';

const [pageDir, moduleDir, output] = process.argv.slice(2);
if (!output) {
    console.error('usage: node assemble-page.mjs PAGE_SOURCE_DIR MODULE_DIR OUTPUT_HTML');
    process.exit(2);
}

const text = (dir, name) => readFileSync(join(dir, name), 'utf8');

// A text inlined into a <script> or <style> element must not end that element early.
function inlined(name, content) {
    if (/<\/(script|style)/i.test(content))
        throw new Error(`${name} contains a closing script or style tag and cannot be inlined`);
    return content;
}

const parts = {
    STYLE: text(pageDir, 'page.css'),
    PAGE_SCRIPT: ['screen.js', 'keyboard.js', 'terminal_session.js', 'chart.js', 'table_mode.js', 'page.js']
        .map((name) => text(pageDir, name)).join('\n'),
    // Run in the page and, with the module, in the table worker (whose code is the text of
    // these script elements).
    TABLE_DATA_SCRIPT: text(pageDir, 'table_data.js'),
    TABLE_WORKER_SCRIPT: text(pageDir, 'table_worker.js'),
};
parts.MODULE = text(moduleDir, 'pet_web.js');
parts.WASM = readFileSync(join(moduleDir, 'pet_web.wasm')).toString('base64');

const page = text(pageDir, 'pet.html.in').replace(/@([A-Z_]+)@/g, (whole, key) => {
    if (!(key in parts))
        throw new Error(`pet.html.in: unknown part ${whole}`);
    return inlined(key, parts[key]);
});
mkdirSync(dirname(output), { recursive: true });
writeFileSync(output, page);
console.log(`${output}: ${Buffer.byteLength(page)} bytes`);
