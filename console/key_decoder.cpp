/*
 * Runs each byte through a state machine and queues the finished keys for next(). feed() first
 * offers the byte to the byte-order-mark check, then acts on the state: ground() takes bytes
 * outside a sequence, the other states collect or close one. A sequence whose closing byte never
 * comes stays open until expire(), so the caller pairs feed() with timeoutMs() and expire(). A
 * position answer bypasses the queue and waits in position_.
 */
#include "key_decoder.h"

#include <utility>

namespace penman::console {

namespace {

constexpr unsigned char ESC = 27;
constexpr unsigned char CR = 13;
constexpr unsigned char LF = 10;

bool isParameterByte(unsigned char byte) { return byte >= 0x30 && byte <= 0x3F; }
bool isIntermediateByte(unsigned char byte) { return byte >= 0x20 && byte <= 0x2F; }
bool isFinalByte(unsigned char byte) { return byte >= 0x40 && byte <= 0x7E; }

// "row;column" with both numbers present and positive.
std::optional<PositionReport> parsePosition(const std::string& parameters) {
    const auto separator = parameters.find(';');
    if (separator == std::string::npos || separator == 0 || separator + 1 == parameters.size())
        return std::nullopt;
    int numbers[2] = {0, 0};
    int which = 0;
    for (const char c : parameters) {
        if (c == ';') {
            ++which;
            continue;
        }
        // The limit is tested before the digit is added, so a number reaches at most 99999 * 10 +
        // 9 = 999999 and cannot overflow. In "1;2;3" the second separator makes `which` 2, and the
        // 3 is refused before it could index past the array.
        if (c < '0' || c > '9' || which > 1 || numbers[which] > 99999)
            return std::nullopt;
        numbers[which] = numbers[which] * 10 + (c - '0');
    }
    if (numbers[0] < 1 || numbers[1] < 1)
        return std::nullopt;
    return PositionReport{numbers[0], numbers[1]};
}

// Stands for a sequence without a meaning of its own; a typed byte 0 gives an equal key.
const Key NO_CHARACTER_KEY{KeyKind::Character, 0};

constexpr unsigned char BYTE_ORDER_MARK[] = {0xEF, 0xBB, 0xBF};

} // namespace

std::optional<KeyKind> editingKeyOfCharacter(unsigned char character) {
    switch (character) {
    case CR:
    case LF:
        return KeyKind::Enter;
    case 8:
    case 127:
        return KeyKind::Backspace;
    case ESC:
        return KeyKind::Escape;
    default:
        return std::nullopt;
    }
}

void KeyDecoder::emitKey(Key key) { keys_.push_back(key); }

void KeyDecoder::ground(unsigned char byte) {
    const bool lineFeedOfPair = afterCarriageReturn_ && byte == LF && source_ == KeySource::Stream;
    // Updated before the early return, so CR LF LF on a stream gives two Enters: the first LF is
    // dropped and clears the flag.
    afterCarriageReturn_ = byte == CR;
    if (lineFeedOfPair)
        return;
    // Must come before editingKeyOfCharacter(), which would report Esc at once and leave the rest
    // of a sequence to be read as characters.
    if (byte == ESC) {
        state_ = State::Escape; // Esc, or the start of a sequence
        return;
    }
    if (byte == 28) {
        emitKey({KeyKind::Break});
        return;
    }
    if (const auto kind = editingKeyOfCharacter(byte))
        emitKey({*kind});
    else
        emitKey({KeyKind::Character, byte});
}

bool KeyDecoder::takenAsByteOrderMark(unsigned char byte) {
    if (pastStart_)
        return false;
    if (source_ == KeySource::Stream && byte == BYTE_ORDER_MARK[byteOrderMarkSeen_]) {
        if (++byteOrderMarkSeen_ == sizeof BYTE_ORDER_MARK)
            pastStart_ = true;
        return true;
    }
    // After EF BB 41 the first two bytes are replayed as characters here, then false lets feed()
    // handle 41 in its turn.
    leaveStart();
    return false;
}

void KeyDecoder::leaveStart() {
    // Set before the replay, because feed() asks takenAsByteOrderMark() again and would otherwise
    // come back here without end.
    pastStart_ = true;
    for (std::size_t i = 0; i < byteOrderMarkSeen_; ++i)
        feed(BYTE_ORDER_MARK[i]);
}

void KeyDecoder::feed(unsigned char byte) {
    if (takenAsByteOrderMark(byte))
        return;
    switch (state_) {
    case State::Ground:
        ground(byte);
        return;
    case State::Escape:
        if (byte == '[' || byte == 'O') {
            state_ = byte == '[' ? State::Csi : State::Ss3;
            parameters_.clear();
            return;
        }
        state_ = State::Ground;
        // In ESC ESC the first is a finished Esc and the second may open a sequence, so it goes
        // through ground().
        if (byte == ESC || source_ == KeySource::Stream) {
            emitKey({KeyKind::Escape});
            ground(byte);
            return;
        }
        emitKey(NO_CHARACTER_KEY); // Alt+key
        return;
    case State::ConsoleFunction:
        state_ = State::Ground;
        emitKey(NO_CHARACTER_KEY);
        // A final byte belongs to the sequence and is swallowed; another, such as CR, still counts
        // as its own key after the character 0.
        if (!isFinalByte(byte))
            ground(byte);
        return;
    case State::Csi:
    case State::Ss3:
        // '[' is itself a final byte, so this test has to precede the general ones, or ESC [ [
        // would end here and its last letter would be typed.
        if (state_ == State::Csi && byte == '[' && parameters_.empty()) {
            state_ = State::ConsoleFunction;
            return;
        }
        if (isParameterByte(byte) || (state_ == State::Csi && isIntermediateByte(byte))) {
            parameters_.push_back(static_cast<char>(byte));
            return;
        }
        if (!isFinalByte(byte)) {
            // Not a sequence after all: what came so far is one key, the byte starts anew.
            state_ = State::Ground;
            emitKey(NO_CHARACTER_KEY);
            ground(byte);
            return;
        }
        const bool csi = state_ == State::Csi;
        state_ = State::Ground;
        // Only the bare form is Left: ESC [ 1 ; 5 D has parameters and becomes a character 0.
        if (byte == 'D' && parameters_.empty()) {
            emitKey({KeyKind::Left});
            return;
        }
        // An R sequence that does not parse falls through to a character 0, and the answer is
        // still awaited.
        if (csi && byte == 'R' && expectingPosition_) {
            if (const auto report = parsePosition(parameters_)) {
                expectingPosition_ = false;
                position_ = report;
                return;
            }
        }
        emitKey(NO_CHARACTER_KEY);
        return;
    }
}

void KeyDecoder::expire() {
    if (!pastStart_ && byteOrderMarkSeen_ > 0)
        leaveStart(); // the input ended within the first bytes of a mark: they were typed
    const State open = state_;
    state_ = State::Ground;
    if (open == State::Escape)
        emitKey({KeyKind::Escape});
    else if (open != State::Ground)
        emitKey(NO_CHARACTER_KEY);
}

std::optional<int> KeyDecoder::timeoutMs() const {
    if (source_ == KeySource::Stream || state_ == State::Ground)
        return std::nullopt;
    return state_ == State::Escape ? ESCAPE_TIMEOUT_MS : SEQUENCE_TIMEOUT_MS;
}

std::optional<Key> KeyDecoder::next() {
    if (keys_.empty())
        return std::nullopt;
    const Key key = keys_.front();
    keys_.pop_front();
    return key;
}

std::optional<PositionReport> KeyDecoder::takePositionReport() { return std::exchange(position_, std::nullopt); }

// Unlike expire(), drops an open sequence without producing a key.
void KeyDecoder::discard() {
    keys_.clear();
    state_ = State::Ground;
    parameters_.clear();
    afterCarriageReturn_ = false;
}

} // namespace penman::console
