'use strict';
// The chart of a result table, drawn as SVG by the page itself: the chosen results (PET,
// and E, Ea, Qn on choice) against the row's date, or its number when the table has no date
// column. Each result row is one point of each line; a line breaks at an error row instead
// of falling to zero, and every error row gets a red mark on the time axis. A pointer over
// the chart (a mouse, or a finger on a touch screen) picks the nearest row and shows its
// values and its error with the reason.
//
// The SVG holds its colours and fonts as attributes, so that it stands alone as a file.
const Chart = (() => {
    const SVG = 'http://www.w3.org/2000/svg';
    // The chart's size in pixels: as wide as its place, from 320 to 800 (so that its text
    // keeps its size on a phone), a little higher where it is narrow.
    const MOST_WIDTH = 800;
    const LEAST_WIDTH = 320;
    const sizeFor = (room) => {
        const width = Math.round(Math.max(LEAST_WIDTH, Math.min(MOST_WIDTH, room || MOST_WIDTH)));
        return [width, width < 600 ? 300 : 360];
    };
    const MARGIN = { left: 56, right: 16, top: 16, bottom: 44 };
    const COLOURS = { PET: '#1f6fd1', E: '#d17a1f', Ea: '#2a9d4a', Qn: '#8a4fc7' };
    const ERROR_COLOUR = '#d12a2a';
    const DAY_MS = 86400000;

    function element(name, attributes, parent) {
        const node = document.createElementNS(SVG, name);
        for (const [key, value] of Object.entries(attributes))
            node.setAttribute(key, String(value));
        parent?.appendChild(node);
        return node;
    }

    // About `count` round steps covering [low, high]: 1, 2 or 5 times a power of ten.
    function niceTicks(low, high, count) {
        if (!(high > low))
            return [low];
        const rough = (high - low) / count;
        const power = 10 ** Math.floor(Math.log10(rough));
        const step = [1, 2, 5, 10].map((f) => f * power).find((s) => s >= rough);
        const ticks = [];
        for (let tick = Math.ceil(low / step) * step; tick <= high + step * 1e-9; tick += step)
            ticks.push(Number(tick.toPrecision(12)));
        return ticks;
    }

    // Ticks of a time axis: days, months or years, whichever gives a handful.
    function timeTicks(low, high) {
        const spanDays = (high - low) / DAY_MS;
        const start = new Date(low);
        const ticks = [];
        if (spanDays <= 20) {
            for (let t = Math.ceil(low / DAY_MS) * DAY_MS; t <= high; t += DAY_MS * Math.max(1, Math.ceil(spanDays / 8)))
                ticks.push({ at: t, label: new Date(t).toISOString().slice(0, 10) });
            return ticks;
        }
        const months = spanDays <= 900 ? Math.max(1, Math.ceil(spanDays / 30.4 / 8)) : 12 * Math.max(1, Math.ceil(spanDays / 365.25 / 8));
        let year = start.getUTCFullYear();
        let month = start.getUTCMonth();
        for (;; month += 1) {
            if (month > 11) {
                year += Math.floor(month / 12);
                month %= 12;
            }
            const t = Date.UTC(year, month, 1);
            if (t > high)
                return ticks;
            if (t >= low && (months >= 12 ? month === 0 && year % (months / 12) === 0 : month % months === 0))
                ticks.push({ at: t, label: months >= 12 ? String(year) : `${year}-${String(month + 1).padStart(2, '0')}` });
        }
    }

    // Draws `data` (TableData.chartData) with the results named in `shown` into `container`;
    // `text` is the result table, for the values of the row under the pointer, shown in `tip`.
    function draw(container, tip, data, text, shown) {
        container.replaceChildren();
        const [WIDTH, HEIGHT] = sizeFor(container.clientWidth);
        const svg = element('svg', { xmlns: SVG, viewBox: `0 0 ${WIDTH} ${HEIGHT}`, width: WIDTH, height: HEIGHT,
            role: 'img', 'font-family': 'sans-serif', 'font-size': 12 }, container);
        const names = shown.filter((name) => data.series[name]);
        element('title', {}, svg).textContent = `${names.join(', ')} against ${data.dateColumn ?? 'the row number'}`;
        element('rect', { x: 0, y: 0, width: WIDTH, height: HEIGHT, fill: '#ffffff' }, svg);

        const rowCount = data.x.length;
        let xLow = Infinity;
        let xHigh = -Infinity;
        for (const x of data.x) {
            if (Number.isFinite(x)) {
                xLow = Math.min(xLow, x);
                xHigh = Math.max(xHigh, x);
            }
        }
        let yLow = 0; // evaporation is drawn from zero, or below it where a value is
        let yHigh = -Infinity;
        for (const name of names) {
            for (const y of data.series[name]) {
                if (Number.isFinite(y)) {
                    yLow = Math.min(yLow, y);
                    yHigh = Math.max(yHigh, y);
                }
            }
        }
        if (!Number.isFinite(xLow)) {
            xLow = 0;
            xHigh = 1;
        }
        if (xHigh === xLow) {
            xLow -= 1;
            xHigh += 1;
        }
        if (!Number.isFinite(yHigh) || yHigh <= yLow)
            yHigh = yLow + 1;
        const left = MARGIN.left;
        const right = WIDTH - MARGIN.right;
        const top = MARGIN.top;
        const bottom = HEIGHT - MARGIN.bottom;
        const px = (x) => left + ((x - xLow) / (xHigh - xLow)) * (right - left);
        const py = (y) => bottom - ((y - yLow) / (yHigh - yLow)) * (bottom - top);
        const fixed = (v) => v.toFixed(1);

        // Axes and grid.
        const grid = element('g', { stroke: '#dddddd', 'stroke-width': 1 }, svg);
        const labels = element('g', { fill: '#333333' }, svg);
        for (const tick of niceTicks(yLow, yHigh, 6)) {
            element('line', { x1: left, x2: right, y1: fixed(py(tick)), y2: fixed(py(tick)) }, grid);
            element('text', { x: left - 6, y: fixed(py(tick) + 4), 'text-anchor': 'end' }, labels).textContent = String(tick);
        }
        const xTicks = data.dateColumn ? timeTicks(xLow, xHigh)
            : niceTicks(xLow, xHigh, 8).filter((t) => Number.isInteger(t)).map((t) => ({ at: t, label: String(t) }));
        for (const tick of xTicks) {
            element('line', { x1: fixed(px(tick.at)), x2: fixed(px(tick.at)), y1: top, y2: bottom }, grid);
            element('text', { x: fixed(px(tick.at)), y: bottom + 16, 'text-anchor': 'middle' }, labels).textContent = tick.label;
        }
        element('rect', { x: left, y: top, width: right - left, height: bottom - top, fill: 'none', stroke: '#888888' }, svg);
        element('text', { x: (left + right) / 2, y: HEIGHT - 6, 'text-anchor': 'middle', fill: '#333333' }, svg).textContent =
            data.dateColumn ? `${data.dateColumn} (read as ${data.dateReading})` : 'row';
        element('text', { x: 14, y: (top + bottom) / 2, 'text-anchor': 'middle', fill: '#333333',
            transform: `rotate(-90 14 ${(top + bottom) / 2})` }, svg).textContent = 'mm/d';

        // The lines: one point per result row, the line broken at each row without a value.
        for (const name of names) {
            const values = data.series[name];
            const commands = [];
            let open = false;
            for (let i = 0; i < rowCount; ++i) {
                if (!Number.isFinite(values[i]) || !Number.isFinite(data.x[i])) {
                    open = false;
                    continue;
                }
                commands.push(`${open ? 'L' : 'M'}${fixed(px(data.x[i]))} ${fixed(py(values[i]))}`);
                open = true;
            }
            // Round caps show a lone point between two error rows as a dot.
            element('path', { class: 'series', 'data-series': name, d: commands.join(''), fill: 'none',
                stroke: COLOURS[name] ?? '#555555', 'stroke-width': 1.5, 'stroke-linejoin': 'round',
                'stroke-linecap': 'round' }, svg);
        }
        // A mark for each error row, on the time axis.
        const marks = [];
        for (const i of data.errorRows) {
            if (Number.isFinite(data.x[i]))
                marks.push(`M${fixed(px(data.x[i]))} ${bottom}v-8`);
        }
        element('path', { class: 'error-marks', d: marks.join(''), stroke: ERROR_COLOUR, 'stroke-width': 1.5 }, svg);

        // The legend.
        const legend = element('g', {}, svg);
        const entries = [...names, ...(data.errorRows.length ? ['error rows'] : [])];
        const spacing = Math.min(110, (right - left - 20) / entries.length);
        entries.forEach((name, k) => {
            const x = left + 10 + k * spacing;
            element('line', { x1: x, x2: x + 18, y1: top + 12, y2: top + 12, stroke: COLOURS[name] ?? ERROR_COLOUR,
                'stroke-width': 3 }, legend);
            element('text', { x: x + 24, y: top + 16, fill: '#333333' }, legend).textContent = name;
        });

        // The row under the pointer: the nearest x, found by bisection in the rows sorted by x.
        const order = Int32Array.from({ length: rowCount }, (_, i) => i).filter((i) => Number.isFinite(data.x[i]));
        if (order.some((row, k) => k > 0 && data.x[row] < data.x[order[k - 1]])) // rows run forward, as a rule
            order.sort((a, b) => data.x[a] - data.x[b]);
        const cursor = element('line', { y1: top, y2: bottom, stroke: '#000000', 'stroke-dasharray': '3 3',
            visibility: 'hidden' }, svg);
        const errorsByRow = new Map(Array.from(data.errorRows, (row, k) => [row, data.errors[k]]));
        function nearestRow(clientX) {
            const box = svg.getBoundingClientRect();
            const x = xLow + (((clientX - box.left) / box.width) * WIDTH - left) / (right - left) * (xHigh - xLow);
            let lo = 0;
            let hi = order.length - 1;
            while (lo < hi) {
                const mid = (lo + hi) >> 1;
                if (data.x[order[mid]] < x)
                    lo = mid + 1;
                else
                    hi = mid;
            }
            if (lo > 0 && Math.abs(data.x[order[lo - 1]] - x) <= Math.abs(data.x[order[lo]] - x))
                --lo;
            return order[lo];
        }
        function show(row) {
            cursor.setAttribute('x1', fixed(px(data.x[row])));
            cursor.setAttribute('x2', fixed(px(data.x[row])));
            cursor.setAttribute('visibility', 'visible');
            const fields = TableData.rowFields(text, data, row);
            const values = [];
            data.header.slice(0, data.header.length - 2).forEach((name, k) => {
                if (fields[k] !== undefined && fields[k] !== '')
                    values.push(`${name}: ${fields[k]}`);
            });
            const lines = [`Row ${row + 1}`, values.join('   ')];
            const error = errorsByRow.get(row);
            if (error)
                lines.push(`error: ${error[0]}`, ...(error[1] ? [`reason: ${error[1]}`] : []));
            tip.textContent = lines.join('\n');
            tip.classList.toggle('error', Boolean(error));
        }
        if (order.length > 0) {
            svg.addEventListener('pointermove', (event) => show(nearestRow(event.clientX)));
            svg.addEventListener('pointerdown', (event) => show(nearestRow(event.clientX)));
        }
        tip.textContent = order.length ? 'Point at the chart (or tap it) for the values of a row.' : '';
        return svg;
    }

    // The chart as an SVG file.
    function svgBlob(svg) {
        return new Blob(['<?xml version="1.0" encoding="UTF-8"?>\n', new XMLSerializer().serializeToString(svg)],
            { type: 'image/svg+xml' });
    }

    // The chart as a PNG file, twice the chart's size (sharp on a phone's screen).
    function pngBlob(svg) {
        return new Promise((resolve, reject) => {
            const image = new Image();
            const url = URL.createObjectURL(svgBlob(svg));
            image.onload = () => {
                const canvas = document.createElement('canvas');
                const { width: WIDTH, height: HEIGHT } = svg.viewBox.baseVal;
                canvas.width = WIDTH * 2;
                canvas.height = HEIGHT * 2;
                const context = canvas.getContext('2d');
                context.scale(2, 2);
                context.drawImage(image, 0, 0, WIDTH, HEIGHT);
                URL.revokeObjectURL(url);
                canvas.toBlob((blob) => (blob ? resolve(blob) : reject(new Error('the PNG could not be made'))), 'image/png');
            };
            image.onerror = () => {
                URL.revokeObjectURL(url);
                reject(new Error('the chart could not be drawn as an image'));
            };
            image.src = url;
        });
    }

    // Whether the chart `svg` has the size that a place `room` pixels wide gives.
    const fitsRoom = (svg, room) => svg.viewBox.baseVal.width === sizeFor(room)[0];

    return { draw, fitsRoom, svgBlob, pngBlob };
})();
