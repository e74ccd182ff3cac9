// The key decoder: turns the bytes read from the keyboard into the keys of line editing.
// It is pure: it never reads, never waits and never looks at a clock. The caller feeds the
// bytes, asks how long it may wait for the next one, and reports when that wait ran out.
//
// Recognised input:
//   CR, LF                 Enter (on a stream, the LF of a CR LF pair is dropped)
//   BS (8), DEL (127)      Backspace
//   FS (28, Ctrl+\)        the break key (a terminal normally turns it into SIGQUIT first)
//   ESC [ D, ESC O D       Left arrow
//   ESC [ row ; col R      the answer to the cursor-position query, while one is awaited
//   ESC alone              Esc, once no further byte follows within ESCAPE_TIMEOUT_MS
//   any other ESC sequence (CSI ESC [ … final, SS3 ESC O x, the console's ESC [ [ x, and
//                          Alt+key ESC x on a terminal) one character 0
//   every other byte       the character itself, control characters and bytes ≥ 128 included
// On a stream, a UTF-8 byte-order mark (EF BB BF) as the very first bytes is dropped: editors
// and shells of Windows (Notepad, PowerShell) begin a text file with one.
#pragma once

#include <cstddef>
#include <deque>
#include <optional>
#include <string>

namespace penman::console {

enum class KeyKind { Enter, Backspace, Left, Escape, Character, Break };

struct Key {
    KeyKind kind;
    unsigned char character = 0; // for KeyKind::Character
    friend bool operator==(const Key&, const Key&) = default;
};

struct PositionReport {
    int row;
    int column;
    friend bool operator==(const PositionReport&, const PositionReport&) = default;
};

// The editing key that a character means wherever it is typed, as its byte does on a
// terminal: CR and LF Enter, BS and DEL Backspace, ESC Esc (which the decoder reads as Esc
// only once no sequence follows); none for every other character. The key decoder and the
// keys of a console's key events both read characters by it.
std::optional<KeyKind> editingKeyOfCharacter(unsigned char character);

// Where the bytes come from decides how an ESC followed by an ordinary byte is read.
enum class KeySource {
    // A keyboard: ESC x arriving together is Alt+x (one character 0); a lone Esc is known
    // by the silence after it.
    Terminal,
    // A pipe or file: no timing exists, so only ESC [ and ESC O begin a sequence; ESC before
    // any other byte is Esc and that byte is a key of its own.
    Stream,
};

inline constexpr int ESCAPE_TIMEOUT_MS = 100;  // after an ESC, for the next byte
inline constexpr int SEQUENCE_TIMEOUT_MS = 10; // between the later bytes of a sequence

class KeyDecoder {
public:
    explicit KeyDecoder(KeySource source) : source_(source) {}

    // While set, a CSI sequence of the form row;column R is the answer to the cursor-position
    // query: it is kept aside for takePositionReport() and never taken as a key. Once one
    // answer has come, the same form is a key without a character again.
    void expectPositionReport(bool expected) { expectingPosition_ = expected; }
    std::optional<PositionReport> takePositionReport();

    void feed(unsigned char byte);
    // The wait for the next byte ran out (or the input ended): a sequence still open is
    // completed as it stands.
    void expire();
    // How long the caller may wait for the next byte before calling expire(); none while no
    // sequence is open (wait as long as it takes).
    std::optional<int> timeoutMs() const;
    // A key the platform read whole (a console's key event), queued behind the keys decoded so
    // far.
    void takeKey(Key key) { emitKey(key); }
    // The next decoded key, oldest first.
    std::optional<Key> next();
    // Forgets every byte and event not yet taken (keystrokes discarded by the break key).
    void discard();

private:
    enum class State { Ground, Escape, Csi, ConsoleFunction, Ss3 };
    void ground(unsigned char byte);
    // At the start of a stream: true while `byte` may still belong to a byte-order mark (the
    // bytes of a mark that broke off are fed on as they are).
    bool takenAsByteOrderMark(unsigned char byte);
    // The start is over: the bytes of a mark matched so far were typed, and are fed on.
    void leaveStart();
    void emitKey(Key key);

    KeySource source_;
    State state_ = State::Ground;
    std::string parameters_;
    bool expectingPosition_ = false;
    bool afterCarriageReturn_ = false;
    std::size_t byteOrderMarkSeen_ = 0; // bytes of the mark matched so far
    bool pastStart_ = false;            // no byte-order mark any more
    std::optional<PositionReport> position_;
    std::deque<Key> keys_;
};

} // namespace penman::console
