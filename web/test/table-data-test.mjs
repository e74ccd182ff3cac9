// The chart's reading of a result table (web/page/table_data.js): the rows and fields as the
// table writer quotes them, the date column and the order of its day and month, and the
// chart's columns.
//
//   node --test web/test/table-data-test.mjs
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { createRequire } from 'node:module';

const TableData = createRequire(import.meta.url)('../page/table_data.js');

test('rows and fields: quotes, doubled quotes, delimiters and line ends inside quotes', async (t) => {
    const cases = [
        { name: 'plain rows', text: 'a,b\n1,2\n', rows: [['a', 'b'], ['1', '2']] },
        { name: 'the last row without its LF', text: 'a,b\n1,2', rows: [['a', 'b'], ['1', '2']] },
        { name: 'empty fields', text: ',,\n', rows: [['', '', '']] },
        { name: 'a quoted delimiter', text: '"x,y",z\n', rows: [['x,y', 'z']] },
        { name: 'a doubled quote', text: '"Td: ""x"" is not a number",\n', rows: [['Td: "x" is not a number', '']] },
        { name: 'CR and LF inside quotes', text: '"a\r\nb",c\nd,e\n', rows: [['a\r\nb', 'c'], ['d', 'e']] },
        { name: 'another delimiter: a comma is text', text: '1,5;2\n', delimiter: ';', rows: [['1,5', '2']] },
    ];
    for (const c of cases) {
        await t.test(`${c.name}: ${JSON.stringify(c.text)}`, () => {
            assert.deepEqual(TableData.splitRows(c.text, c.delimiter ?? ',').rows, c.rows);
        });
    }
});

test('rows of random fields written with the table writer\'s quoting read back as written', () => {
    let seed = 12345;
    const random = (n) => {
        seed = (seed * 1103515245 + 12345) % 2147483648;
        return seed % n;
    };
    const alphabet = ['a', '1', ',', ';', '"', '\n', '\r', ' ', 'é', '\t'];
    for (const delimiter of [',', ';', '\t']) {
        const rows = Array.from({ length: 200 }, () =>
            Array.from({ length: 1 + random(5) }, () => Array.from({ length: random(6) }, () => alphabet[random(alphabet.length)]).join('')));
        // The writer quotes a field holding the delimiter, a quote, a CR or an LF.
        const quoted = (field) => (field.includes(delimiter) || /["\r\n]/.test(field)
            ? `"${field.replaceAll('"', '""')}"` : field);
        const text = rows.map((row) => `${row.map(quoted).join(delimiter)}\n`).join('');
        const read = TableData.splitRows(text, delimiter);
        assert.deepEqual(read.rows, rows, `delimiter ${JSON.stringify(delimiter)}`);
        read.starts.forEach((start, i) => assert.deepEqual(
            TableData.rowFields(text, { starts: read.starts, delimiter }, i), rows[i], `row ${i} from its start`));
    }
});

const utc = (...parts) => Date.UTC(parts[0], parts[1] - 1, ...parts.slice(2));

test('a date column: its form, and the order of day and month where the form leaves it open', async (t) => {
    const cases = [
        { name: 'ISO dates', cells: ['2024-01-31', '2024-02-01'], times: [utc(2024, 1, 31), utc(2024, 2, 1)], reading: 'year-month-day' },
        { name: 'ISO date and time', cells: ['2024-03-05T06:30', '2024-03-05 18:45:10'],
            times: [utc(2024, 3, 5, 6, 30), utc(2024, 3, 5, 18, 45, 10)], reading: 'year-month-day' },
        { name: 'yyyy-mm-dd hh:mm of a logger', cells: ['2023-12-31 23:00', '2024-01-01 00:00'],
            times: [utc(2023, 12, 31, 23), utc(2024, 1, 1)], reading: 'year-month-day' },
        { name: 'dd.mm.yyyy of a German spreadsheet', cells: ['31.12.2023', '01.01.2024'],
            times: [utc(2023, 12, 31), utc(2024, 1, 1)], reading: 'day/month/year' },
        { name: 'a day above 12 first: day first', cells: ['12/01/2024', '13/01/2024'],
            times: [utc(2024, 1, 12), utc(2024, 1, 13)], reading: 'day/month/year' },
        { name: 'a day above 12 second: month first', cells: ['1/12/2024', '1/13/2024'],
            times: [utc(2024, 1, 12), utc(2024, 1, 13)], reading: 'month/day/year' },
        { name: 'a daily series read day first steps by days', cells: ['01/02/2024', '02/02/2024', '03/02/2024'],
            times: [utc(2024, 2, 1), utc(2024, 2, 2), utc(2024, 2, 3)], reading: 'day/month/year' },
        { name: 'a daily series read month first steps by days', cells: ['1/1/2024', '1/2/2024', '1/3/2024'],
            times: [utc(2024, 1, 1), utc(2024, 1, 2), utc(2024, 1, 3)], reading: 'month/day/year' },
        { name: 'the order in which the rows run forward, not back', cells: ['12/11/2024', '11/12/2024'],
            times: [utc(2024, 11, 12), utc(2024, 12, 11)], reading: 'day/month/year' },
        { name: 'one open date with decimal commas: day first', cells: ['05/06/2024'], decimalComma: true,
            times: [utc(2024, 6, 5)], reading: 'day/month/year' },
        { name: 'one open date with decimal points: month first', cells: ['05/06/2024'],
            times: [utc(2024, 5, 6)], reading: 'month/day/year' },
        { name: 'hours with PM', cells: ['1/2/2024 1:30 PM', '1/2/2024 12:00 AM'],
            times: [utc(2024, 1, 2, 13, 30), utc(2024, 1, 2, 0)], reading: 'month/day/year' },
        { name: 'an empty cell is no date, the others still are', cells: ['2024-01-01', '', '2024-01-03'],
            times: [utc(2024, 1, 1), NaN, utc(2024, 1, 3)], reading: 'year-month-day' },
    ];
    for (const c of cases) {
        await t.test(`${c.name}: ${c.cells.join(' ')}`, () => {
            const found = TableData.dateColumn(c.cells.map((cell) => [cell, '20']), 2, c.decimalComma ?? false);
            assert.ok(found, 'no date column found');
            assert.equal(found.column, 0);
            assert.equal(found.reading, c.reading);
            assert.deepEqual([...found.times], c.times);
        });
    }
});

test('no date column: numbers, a date that does not exist, forms mixed in one column', async (t) => {
    const cases = [
        { name: 'numbers', cells: ['20', '21.5'] },
        { name: 'the 31st of April', cells: ['30.04.2024', '31.04.2024'] },
        { name: 'hour 24', cells: ['2024-01-01 24:00'] },
        { name: 'ISO and German dates mixed', cells: ['2024-01-01', '02.01.2024'] },
        { name: 'words', cells: ['Monday', 'Tuesday'] },
        { name: 'only empty cells', cells: ['', ''] },
    ];
    for (const c of cases) {
        await t.test(`${c.name}: ${JSON.stringify(c.cells)}`, () => {
            assert.equal(TableData.dateColumn(c.cells.map((cell) => [cell]), 1, false), null);
        });
    }
});

test('the chart\'s columns: the delimiter from the header\'s end, results from Qn on, error rows, decimal commas', () => {
    // An input column named like a result (Qn) comes before the results.
    const text = [
        'day;Qn;Qs;Qn;PET;error;reason',
        '01.01.2024;1;20;5,942238;4,722873;;',
        '02.01.2024;1;20;;;"Td: ""x"" is not a number";',
        '03.01.2024;1;20;-0,5;,25;;',
    ].join('\n') + '\n';
    const data = TableData.chartData(text, true);
    assert.equal(data.delimiter, ';');
    assert.deepEqual(data.results, ['Qn', 'PET']);
    assert.deepEqual([...data.series.PET], [4.722873, NaN, 0.25]);
    assert.deepEqual([...data.series.Qn], [5.942238, NaN, -0.5]);
    assert.deepEqual([...data.errorRows], [1]);
    assert.deepEqual(data.errors, [['Td: "x" is not a number', '']]);
    assert.equal(data.dateColumn, 'day');
    assert.deepEqual([...data.x], [utc(2024, 1, 1), utc(2024, 1, 2), utc(2024, 1, 3)]);
    assert.deepEqual(TableData.rowFields(text, data, 1), ['02.01.2024', '1', '20', '', '', 'Td: "x" is not a number', '']);
});

test('a table without a date column is drawn against the row number; one without error and reason is refused', () => {
    const data = TableData.chartData('Qs,Qn,PET,error,reason\n20,1,2,,\n21,1,3,,\n', false);
    assert.equal(data.dateColumn, null);
    assert.deepEqual([...data.x], [1, 2]);
    assert.throws(() => TableData.chartData('Qs,Qn,PET\n20,1,2\n', false), /error and reason/);
    assert.throws(() => TableData.chartData('Qs,PET,error,reason\n20,2,,\n', false), /no Qn/);
});

test('random cells, dates among them, never break the chart\'s reading: one x and one value per row', () => {
    let seed = 99;
    const random = (n) => {
        seed = (seed * 1103515245 + 12345) % 2147483648;
        return seed % n;
    };
    const pieces = ['1', '12', '31', '2024', '/', '.', '-', ':', ' ', 'T', 'PM', ',', '"', 'x', '13', '0', '00:00'];
    for (let round = 0; round < 300; ++round) {
        const cell = () => Array.from({ length: random(7) }, () => pieces[random(pieces.length)]).join('');
        const quote = (text) => `"${text.replaceAll('"', '""')}"`;
        const rows = Array.from({ length: 1 + random(20) }, () => [quote(cell()), quote(cell()), '1', '2', '', ''].join(','));
        const data = TableData.chartData(`date,other,Qn,PET,error,reason\n${rows.join('\n')}\n`, random(2) === 1);
        assert.equal(data.x.length, rows.length);
        assert.equal(data.series.PET.length, rows.length);
        assert.ok(data.dateColumn === null || ['date', 'other'].includes(data.dateColumn));
        if (data.dateColumn === null)
            assert.deepEqual([...data.x], rows.map((_, i) => i + 1));
    }
});
