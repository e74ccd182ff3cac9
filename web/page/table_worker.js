'use strict';
// The table worker: runs the module's table mode (the programs' --csv) on one file, away
// from the page's thread, so that a table of a few hundred thousand rows never holds the
// page up. The page makes it from a Blob of the module's script, table_data.js and this
// file, and stops a run by ending the worker.
//
// Message in:  { module: WebAssembly.Module, file: File, arguments: [program, '--csv', ...],
//                decimalComma: bool }
// Messages out: { progress: { rows, bytesRead, size } } every few thousand rows, then
//   { done: { status, messages, output: Blob, text, chart } } (chart: TableData.chartData
//   of the output, or null when the output is no result table), or { failed: text }.
self.onmessage = ({ data: { module, file, arguments: args, decimalComma } }) => {
    const reader = new FileReaderSync();
    let offset = 0;
    const output = [];
    let messages = '';
    const pageTable = {
        // Up to `most` bytes of the file from where the last read ended; null when the
        // browser cannot read it (the file was changed or removed meanwhile).
        read(most) {
            if (offset >= file.size)
                return new Uint8Array(0);
            try {
                const bytes = new Uint8Array(reader.readAsArrayBuffer(file.slice(offset, offset + most)));
                offset += bytes.length;
                return bytes;
            } catch {
                return null;
            }
        },
        write(bytes) {
            output.push(bytes);
        },
        progress(rows, bytesRead) {
            postMessage({ progress: { rows, bytesRead, size: file.size } });
        },
        say(text) {
            messages += text;
        },
    };
    const finish = (status) => {
        const blob = new Blob(output, { type: 'text/csv' });
        let text = '';
        let chart = null;
        if (status === 0 || status === 1) {
            try { // a result table too large for one text still saves, without its chart
                text = new TextDecoder().decode(new Uint8Array(new FileReaderSync().readAsArrayBuffer(blob)));
                chart = TableData.chartData(text, decimalComma);
            } catch (error) {
                text = '';
                messages += `The chart cannot be drawn: ${error.message}\n`;
            }
        }
        postMessage({ done: { status, messages, output: blob, text, chart } });
    };
    create_pet_web({
        arguments: args,
        pageTable,
        instantiateWasm(imports, receiveInstance) {
            WebAssembly.instantiate(module, imports).then(receiveInstance,
                (error) => postMessage({ failed: `This browser cannot run the programs: ${error}` }));
            return {};
        },
        onExit: finish,
        onAbort: (what) => postMessage({ failed: `The table run stopped: ${what}` }),
        print: (text) => { messages += `${text}\n`; },
        printErr: (text) => { messages += `${text}\n`; },
    });
};
