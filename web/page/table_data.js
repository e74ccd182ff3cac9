'use strict';
// What the chart needs from a result table: the table that the table mode wrote (so its
// rules are the writer's: the delimiter of the input, a field in quotes when it holds the
// delimiter, a quote or a line end, every row ended by LF), split into rows, with the result
// columns and the error column found by their place, and the row's date when the table has
// a date column. It runs in the table worker and, for the browser test, in node.
const TableData = (() => {
    // The fields of the table's rows: an array of rows, each an array of fields, and where
    // each row starts in the text (for the row's values on hover).
    function splitRows(text, delimiter) {
        const rows = [];
        const starts = [];
        let fields = [];
        let field = '';
        let quoted = false;
        let rowStart = 0;
        for (let i = 0; i < text.length; ++i) {
            const c = text[i];
            if (quoted) {
                if (c !== '"')
                    field += c;
                else if (text[i + 1] === '"')
                    field += text[++i];
                else
                    quoted = false;
            } else if (c === '"') {
                quoted = true;
            } else if (c === delimiter) {
                fields.push(field);
                field = '';
            } else if (c === '\n') {
                fields.push(field);
                rows.push(fields);
                starts.push(rowStart);
                fields = [];
                field = '';
                rowStart = i + 1;
            } else {
                field += c;
            }
        }
        if (field !== '' || fields.length > 0) {
            fields.push(field);
            rows.push(fields);
            starts.push(rowStart);
        }
        return { rows, starts };
    }

    // The output header ends with the error and reason columns after the results: the
    // character before "reason" is the delimiter.
    function delimiterOf(headerLine) {
        const end = headerLine.replace(/\r?\n$/, '');
        if (!end.endsWith('error' + end.at(-7) + 'reason'))
            throw new Error('the result table does not end with its error and reason columns');
        return end.at(-7);
    }

    // ---- Dates.

    const TIME = '(?:[T ]+(\\d{1,2}):(\\d{2})(?::(\\d{2})(?:[.,]\\d+)?)?\\s*([AaPp][Mm])?)?(?:Z|[+-]\\d{2}:?\\d{2})?';
    // Each form: its pattern, and which of its numbers are the year, month and day
    // ('either' for the two of a/b/yyyy, which the column decides).
    const FORMS = [
        { name: 'year-month-day', pattern: new RegExp(`^(\\d{4})[-/](\\d{1,2})[-/](\\d{1,2})${TIME}$`), order: 'ymd' },
        { name: 'day.month.year', pattern: new RegExp(`^(\\d{1,2})\\.(\\d{1,2})\\.(\\d{4})${TIME}$`), order: 'dmy' },
        { name: 'a/b/year', pattern: new RegExp(`^(\\d{1,2})[/-](\\d{1,2})[/-](\\d{4})${TIME}$`), order: 'either' },
    ];

    // The parts of a date cell, or null: { form, numbers: [first, second, third], h, m, s }.
    function dateParts(cell) {
        const text = cell.trim();
        for (const form of FORMS) {
            const match = form.pattern.exec(text);
            if (!match)
                continue;
            let hours = Number(match[4] ?? 0);
            const half = match[7]?.toLowerCase();
            if (half && (hours < 1 || hours > 12))
                return null;
            if (half === 'pm' && hours < 12)
                hours += 12;
            else if (half === 'am' && hours === 12)
                hours = 0;
            return { form, numbers: [Number(match[1]), Number(match[2]), Number(match[3])],
                hours, minutes: Number(match[5] ?? 0), seconds: Number(match[6] ?? 0) };
        }
        return null;
    }

    // Milliseconds since 1970 (UTC; a table's dates have no zone), or NaN for no such date.
    function timeOf(year, month, day, parts) {
        if (month < 1 || month > 12 || day < 1 || parts.hours > 23 || parts.minutes > 59 || parts.seconds > 60)
            return NaN;
        const time = Date.UTC(year, month - 1, day, parts.hours, parts.minutes, parts.seconds);
        return new Date(time).getUTCDate() === day ? time : NaN; // no 31 April
    }

    function timeIn(parts, order) {
        const [a, b, c] = parts.numbers;
        if (order === 'ymd')
            return timeOf(a, b, c, parts);
        if (order === 'dmy')
            return timeOf(c, b, a, parts);
        return timeOf(c, a, b, parts); // mdy
    }

    // How well an order of a/b/year fits the column: dates that do not exist, then steps
    // back in time (a station's rows run forward), then the size of the steps (a daily
    // series read the wrong way jumps by months).
    function misfit(times) {
        let invalid = 0;
        let backwards = 0;
        let stepSum = 0;
        let previous = NaN;
        for (const time of times) {
            if (Number.isNaN(time)) {
                ++invalid;
                continue;
            }
            if (!Number.isNaN(previous)) {
                if (time < previous)
                    ++backwards;
                stepSum += Math.abs(time - previous);
            }
            previous = time;
        }
        return [invalid, backwards, stepSum];
    }
    const lessThan = (x, y) => x[0] - y[0] || x[1] - y[1] || x[2] - y[2];

    // The date column among the first `columns` fields: the first one whose every non-empty
    // cell (at least one) is a date of one form. Its times (NaN for an empty cell) and how
    // it was read; null without one. For a/b/year the order that fits the rows better is
    // taken: day first if a day above 12 shows, month first if a month field above 12 does,
    // else the order whose dates run forward in steps that are smaller; on a tie day first
    // when the table has decimal commas (a European export), else month first.
    function dateColumn(rows, columns, decimalComma) {
        for (let column = 0; column < columns; ++column) {
            const parts = [];
            let form = null;
            let cells = 0;
            let dates = true;
            for (const row of rows) {
                const cell = row[column] ?? '';
                if (cell.trim() === '') {
                    parts.push(null);
                    continue;
                }
                ++cells;
                const date = dateParts(cell);
                if (!date || (form && date.form !== form)) {
                    dates = false;
                    break;
                }
                form = date.form;
                parts.push(date);
            }
            if (!dates || cells === 0)
                continue;
            const timesIn = (order) => parts.map((p) => (p ? timeIn(p, order) : NaN));
            let order = form.order;
            if (order === 'either') {
                const dmy = misfit(timesIn('dmy').filter((_, i) => parts[i]));
                const mdy = misfit(timesIn('mdy').filter((_, i) => parts[i]));
                const better = lessThan(dmy, mdy);
                order = better < 0 ? 'dmy' : better > 0 ? 'mdy' : decimalComma ? 'dmy' : 'mdy';
            }
            const times = timesIn(order);
            if (times.every((time, i) => !parts[i] || !Number.isNaN(time)))
                return { column, times, reading: { ymd: 'year-month-day', dmy: 'day/month/year', mdy: 'month/day/year' }[order] };
        }
        return null;
    }

    // ---- The chart's data.

    // The chart's view of a result table's text: the header, where each row starts in the
    // text, the result columns (from Qn on, before the error column) as numbers (NaN where
    // the row has none), the rows with an error and their error and reason texts, and the x
    // of each row: its date, or its number counted from 1 after the header.
    function chartData(text, decimalComma) {
        const firstLineEnd = text.indexOf('\n');
        const delimiter = delimiterOf(text.slice(0, firstLineEnd < 0 ? text.length : firstLineEnd));
        const { rows, starts } = splitRows(text, delimiter);
        const header = rows.shift();
        starts.shift();
        const errorColumn = header.length - 2;
        const firstResult = header.lastIndexOf('Qn', errorColumn - 1);
        if (firstResult < 0)
            throw new Error('the result table has no Qn column');
        const results = header.slice(firstResult, errorColumn);
        const number = (cell) => (cell === '' ? NaN : Number(decimalComma ? cell.replace(',', '.') : cell));
        const series = Object.fromEntries(results.map((name, k) =>
            [name, Float64Array.from(rows, (row) => number(row[firstResult + k] ?? ''))]));
        const errorRows = [];
        rows.forEach((row, i) => {
            if ((row[errorColumn] ?? '') !== '')
                errorRows.push(i);
        });
        const dates = dateColumn(rows, firstResult, decimalComma);
        const x = dates ? Float64Array.from(dates.times) : Float64Array.from(rows, (_, i) => i + 1);
        return { delimiter, header, starts: Float64Array.from(starts), results, series, x,
            errorRows: Int32Array.from(errorRows),
            errors: errorRows.map((i) => [rows[i][errorColumn], rows[i][errorColumn + 1] ?? '']),
            dateColumn: dates ? header[dates.column] : null, dateReading: dates?.reading ?? null };
    }

    // The fields of row `index` of a result table's text (for the row's values on hover).
    function rowFields(text, data, index) {
        const end = index + 1 < data.starts.length ? data.starts[index + 1] : text.length;
        return splitRows(text.slice(data.starts[index], end), data.delimiter).rows[0] ?? [];
    }

    return { splitRows, delimiterOf, dateParts, dateColumn, chartData, rowFields };
})();
if (typeof module !== 'undefined')
    module.exports = TableData;
