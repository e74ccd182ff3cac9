'use strict';
// The page's table mode: a table file opened (the file chooser, or dropped on the page),
// run through the programs' own --csv in a worker (table_worker.js) with the options of the
// controls, a progress bar and a Stop, the run's summary, the result table to save and its
// chart. The file is read here and never sent anywhere.
const TableMode = (() => {
    const $ = (id) => document.getElementById(id);
    const fileInput = $('table-file');
    const dropZone = $('table-drop');
    const programChoice = $('table-program');
    const delimiterChoice = $('table-delimiter');
    const decimalComma = $('table-decimal-comma');
    const missing = $('table-na');
    const runButton = $('table-run');
    const stopButton = $('table-stop');
    const progressBar = $('table-progress');
    const status = $('table-status');
    const messages = $('table-messages');
    const saveLink = $('table-save');
    const chartArea = $('chart-area');
    const chartBox = $('chart');
    const chartTip = $('chart-tip');
    const NAMES = { dewpoint: 'pet_dewpoint', wetbulb: 'pet_wetbulb' };

    let file = null;
    let worker = null;
    let workerUrl = null;
    let result = null; // { chart, text }
    let chartSvg = null;

    // The worker's code: the module's script, the chart's table reading and the worker's own.
    function workerSource() {
        if (!workerUrl) {
            const parts = ['programs-module', 'table-data-script', 'table-worker-script'].map((id) => $(id).textContent);
            workerUrl = URL.createObjectURL(new Blob(parts.map((part) => `${part}\n`), { type: 'text/javascript' }));
        }
        return workerUrl;
    }

    // The arguments of the run, as the program takes them on its command line: the file last,
    // as "-", the input that the page gives.
    function runArguments() {
        const args = [programChoice.value, '--csv'];
        if (delimiterChoice.value)
            args.push('--delimiter', delimiterChoice.value);
        if (decimalComma.checked)
            args.push('--decimal-comma');
        if (missing.value.trim())
            args.push('--na', missing.value);
        args.push('-');
        return args;
    }

    function setRunning(running) {
        runButton.disabled = running || !file;
        stopButton.disabled = !running;
        progressBar.hidden = !running;
    }

    function resultName() {
        const base = file.name.replace(/\.[^.]*$/, '') || 'table';
        return `${base}-${NAMES[programChoice.value]}.csv`;
    }

    function offer(link, blob, name) {
        if (link.href)
            URL.revokeObjectURL(link.href);
        link.href = URL.createObjectURL(blob);
        link.download = name;
        link.hidden = false;
    }

    function stopWorker() {
        worker?.terminate();
        worker = null;
    }

    async function run(compiledModule) {
        if (!file)
            return;
        stopWorker();
        saveLink.hidden = true;
        chartArea.hidden = true;
        messages.textContent = '';
        progressBar.value = 0;
        const args = runArguments();
        const shellWord = (a) => (/^[\w.,:+-]+$/.test(a) ? a : `'${a}'`);
        const command = [NAMES[args[0]], ...args.slice(1, -1), file.name].map(shellWord).join(' ');
        status.textContent = `Computing ${file.name} (${command}).`;
        setRunning(true);
        const module = await compiledModule();
        const started = performance.now();
        const current = new Worker(workerSource());
        worker = current;
        current.onmessage = ({ data }) => {
            if (worker !== current)
                return;
            if (data.progress) {
                progressBar.value = data.progress.size ? data.progress.bytesRead / data.progress.size : 0;
                status.textContent = `Computing ${file.name}: ${data.progress.rows.toLocaleString('en')} rows.`;
                return;
            }
            stopWorker();
            setRunning(false);
            if (data.failed) {
                status.textContent = data.failed;
                return;
            }
            finished(data.done, (performance.now() - started) / 1000);
        };
        current.onerror = (event) => {
            if (worker !== current)
                return;
            stopWorker();
            setRunning(false);
            status.textContent = `The table run failed: ${event.message}`;
        };
        current.postMessage({ module, file, arguments: args, decimalComma: decimalComma.checked });
    }

    function finished(done, seconds) {
        messages.textContent = done.messages;
        if (done.status !== 0 && done.status !== 1) {
            status.textContent = `${file.name} gave no result table (the message above says why).`;
            return;
        }
        const rows = done.chart ? `${done.chart.x.length.toLocaleString('en')} rows` : 'computed';
        status.textContent = `${file.name}: ${rows} in ${seconds.toFixed(1)} s.`;
        offer(saveLink, done.output, resultName());
        saveLink.textContent = `Save the result table (${resultName()})`;
        result = { chart: done.chart, text: done.text };
        if (done.chart) {
            chartArea.hidden = false;
            drawChart();
        }
    }

    function shownSeries() {
        return [...document.querySelectorAll('#chart-series input:checked')].map((box) => box.value);
    }

    function drawChart() {
        if (result?.chart)
            chartSvg = Chart.draw(chartBox, chartTip, result.chart, result.text, shownSeries());
    }

    function stop() {
        if (!worker)
            return;
        stopWorker();
        setRunning(false);
        status.textContent = `Stopped: ${file.name} was not computed to its end, and there is nothing to save.`;
    }

    function open(chosen, compiledModule) {
        if (!chosen)
            return;
        file = chosen;
        run(compiledModule);
    }

    function save(blob, name) {
        const link = document.createElement('a');
        offer(link, blob, name);
        document.body.appendChild(link);
        link.click();
        link.remove();
        setTimeout(() => URL.revokeObjectURL(link.href), 60000);
    }

    // `compiledModule` gives the programs' compiled WebAssembly (a promise).
    function start(compiledModule) {
        fileInput.addEventListener('change', () => open(fileInput.files[0], compiledModule));
        runButton.addEventListener('click', () => run(compiledModule));
        stopButton.addEventListener('click', stop);
        // A changed option runs the file again.
        for (const control of [programChoice, delimiterChoice, decimalComma, missing])
            control.addEventListener('change', () => file && run(compiledModule));
        document.querySelectorAll('#chart-series input').forEach((box) => box.addEventListener('change', drawChart));
        // A chart of a size its place no longer has (a phone turned) is drawn again.
        let resized = null;
        window.addEventListener('resize', () => {
            clearTimeout(resized);
            resized = setTimeout(() => {
                if (chartSvg && !chartArea.hidden && !Chart.fitsRoom(chartSvg, chartBox.clientWidth))
                    drawChart();
            }, 300);
        });
        $('chart-save-svg').addEventListener('click', () => save(Chart.svgBlob(chartSvg), resultName().replace(/\.csv$/, '.svg')));
        $('chart-save-png').addEventListener('click', async () => {
            try {
                save(await Chart.pngBlob(chartSvg), resultName().replace(/\.csv$/, '.png'));
            } catch (error) {
                chartTip.textContent = error.message;
            }
        });
        // A file dropped anywhere on the page is opened (not shown by the browser in its place).
        for (const type of ['dragenter', 'dragover'])
            document.addEventListener(type, (event) => {
                if (event.dataTransfer?.types.includes('Files')) {
                    event.preventDefault();
                    dropZone.classList.add('dropping');
                }
            });
        document.addEventListener('dragleave', (event) => {
            if (!event.relatedTarget)
                dropZone.classList.remove('dropping');
        });
        document.addEventListener('drop', (event) => {
            if (!event.dataTransfer?.files.length)
                return;
            event.preventDefault();
            dropZone.classList.remove('dropping');
            open(event.dataTransfer.files[0], compiledModule);
        });
        setRunning(false);
    }

    return { start };
})();
