// FLI decoding over a caller's buffer.
//
// Which failure is which: whenever the decoder needs more bytes than the
// piece that holds them (the file for the header and the frames, the frame
// for its chunks, the chunk for its packets), the data was cut short:
// FLI_TOO_SHORT. Values that no sound file holds, whatever its length (a
// frame or chunk smaller than its own header, lines past row 200, a packet
// running past the end of its row, colours past entry 255, a run of 0 in a
// byte-run line), mean FLI_DAMAGED.
#include "fli/fli_decode.h"

#include <cstring>

namespace {

// A bounded view of the bytes [pos, end).
struct ByteSpan {
    const uint8_t* pos;
    const uint8_t* end;
};

// Needs pos <= end, since a negative difference would turn into a huge size_t. Readers keep this
// by checking what is left before they move pos.
size_t spanLeft(const ByteSpan& span) {
    return static_cast<size_t>(span.end - span.pos);
}

// Low byte first, put together byte by byte, so neither alignment nor the host's byte order
// matters: 34 12 (hex) reads as 0x1234. There is no bounds check; callers make sure the bytes are
// there.
uint16_t peekU16(const uint8_t* at) {
    return static_cast<uint16_t>(at[0] | (at[1] << 8));
}

uint32_t peekU32(const uint8_t* at) {
    // Each byte is widened before its shift; as a plain int, a top byte of 128 or more would be
    // shifted into the sign bit.
    return static_cast<uint32_t>(at[0]) | (static_cast<uint32_t>(at[1]) << 8) | (static_cast<uint32_t>(at[2]) << 16) |
           (static_cast<uint32_t>(at[3]) << 24);
}

bool takeU8(ByteSpan& span, uint8_t* value) {
    if (span.pos >= span.end) return false;
    *value = *span.pos++;
    return true;
}

bool takeU16(ByteSpan& span, uint16_t* value) {
    // On failure neither the span nor the value changes, so a lone last byte stays unread.
    if (spanLeft(span) < 2) return false;
    *value = peekU16(span.pos);
    span.pos += 2;
    return true;
}

// Packets are short runs: copied and filled in 16-, 8- and 4-byte pieces
// (which may overlap one another, never the bytes outside [to, to + n))
// rather than by a call or a string instruction for each.
inline void copyRun(uint8_t* to, const uint8_t* from, size_t n) {
    if (n >= 16) {
        // The strict < leaves the last 1 to 16 bytes to the copy below, which is aligned to the
        // run's end. For n = 20 the loop copies bytes 0-15 and the tail 4-19; for n = 16 the tail
        // does it all.
        for (size_t i = 0; i + 16 < n; i += 16) std::memcpy(to + i, from + i, 16);
        std::memcpy(to + n - 16, from + n - 16, 16);
    } else if (n >= 8) {
        // Two pieces cover 8 to 15 bytes by overlapping: n = 11 copies bytes 0-7 and then 3-10.
        std::memcpy(to, from, 8);
        std::memcpy(to + n - 8, from + n - 8, 8);
    } else if (n >= 4) {
        std::memcpy(to, from, 4);
        std::memcpy(to + n - 4, from + n - 4, 4);
    } else {
        for (size_t i = 0; i < n; ++i) to[i] = from[i];
    }
}

inline void fillRun(uint8_t* to, uint8_t value, size_t n) {
    uint8_t pattern[16];
    std::memset(pattern, value, sizeof pattern);
    if (n >= 16) {
        for (size_t i = 0; i + 16 < n; i += 16) std::memcpy(to + i, pattern, 16);
        std::memcpy(to + n - 16, pattern, 16);
    } else if (n >= 8) {
        std::memcpy(to, pattern, 8);
        std::memcpy(to + n - 8, pattern, 8);
    } else if (n >= 4) {
        std::memcpy(to, pattern, 4);
        std::memcpy(to + n - 4, pattern, 4);
    } else {
        for (size_t i = 0; i < n; ++i) to[i] = value;
    }
}

// The range only ever widens here: entries 10-20 followed by 5-7 leave 5-20 marked as changed.
void notePaletteChange(FliCanvas* canvas, int first, int last) {
    if (first < canvas->paletteLow) canvas->paletteLow = first;
    if (last > canvas->paletteHigh) canvas->paletteHigh = last;
}

int decodeColor(ByteSpan data, FliCanvas* canvas) {
    uint16_t packets;
    if (!takeU16(data, &packets)) return FLI_TOO_SHORT;
    int index = 0;
    for (unsigned packet = 0; packet < packets; ++packet) {
        uint8_t skip, count;
        if (!takeU8(data, &skip) || !takeU8(data, &count)) return FLI_TOO_SHORT;
        // A count byte of 0 stands for the full 256 entries, which a byte cannot hold; it
        // therefore passes the range check only at index 0.
        int colours = count == 0 ? 256 : count;
        // Skips count from the entry after the previous packet, not from the start of the palette.
        index += skip;
        if (index + colours > 256) return FLI_DAMAGED;
        if (spanLeft(data) < static_cast<size_t>(colours) * 3) return FLI_TOO_SHORT;
        uint8_t* out = canvas->palette + index * 3;
        // Components are kept to six bits, the 0-63 range of the VGA palette registers.
        for (int i = 0; i < colours * 3; ++i) out[i] = data.pos[i] & 63;
        data.pos += colours * 3;
        notePaletteChange(canvas, index, index + colours - 1);
        index += colours;
    }
    return FLI_OK;
}

// Pixels that no packet covers keep their values from the frame before, so the canvas must be
// carried unchanged from frame to frame.
int decodeLineDelta(ByteSpan data, FliCanvas* canvas) {
    uint16_t firstLine, lines;
    if (!takeU16(data, &firstLine) || !takeU16(data, &lines)) return FLI_TOO_SHORT;
    // Both operands are promoted to int, so two large 16-bit values cannot wrap round to a small
    // sum and pass.
    if (firstLine + lines > MCGA_HEIGHT) return FLI_DAMAGED;
    for (int y = firstLine; y < firstLine + lines; ++y) {
        uint8_t* row = canvas->pixels + y * MCGA_WIDTH;
        uint8_t packets;
        if (!takeU8(data, &packets)) return FLI_TOO_SHORT;
        int x = 0;
        for (int packet = 0; packet < packets; ++packet) {
            uint8_t skip, sizeByte;
            if (!takeU8(data, &skip) || !takeU8(data, &sizeByte)) return FLI_TOO_SHORT;
            x += skip;
            // The sign picks the packet's kind: 5 copies the next five bytes, while 0xFE is -2 and
            // repeats the next byte twice. Size 0 draws nothing and just keeps the skip, which
            // lets packets reach columns beyond 255.
            int size = static_cast<int8_t>(sizeByte);
            if (size >= 0) {
                if (x + size > MCGA_WIDTH) return FLI_DAMAGED;
                if (spanLeft(data) < static_cast<size_t>(size)) return FLI_TOO_SHORT;
                copyRun(row + x, data.pos, static_cast<size_t>(size));
                data.pos += size;
                x += size;
            } else {
                int count = -size;
                if (x + count > MCGA_WIDTH) return FLI_DAMAGED;
                uint8_t value;
                if (!takeU8(data, &value)) return FLI_TOO_SHORT;
                fillRun(row + x, value, static_cast<size_t>(count));
                x += count;
            }
        }
        // A skip alone may point past the row; nothing is written there.
        if (x > MCGA_WIDTH) return FLI_DAMAGED;
    }
    return FLI_OK;
}

// Rewrites every row in full, so it does not depend on the earlier picture. The signs are the
// reverse of decodeLineDelta's: positive repeats one byte, negative copies bytes as they are.
int decodeByteRun(ByteSpan data, FliCanvas* canvas) {
    for (int y = 0; y < MCGA_HEIGHT; ++y) {
        uint8_t* row = canvas->pixels + y * MCGA_WIDTH;
        uint8_t packets;  // unreliable in real files; the row's width decides
        // The count goes unused but must still be read, or its byte would be taken for the first
        // packet's size.
        if (!takeU8(data, &packets)) return FLI_TOO_SHORT;
        int x = 0;
        while (x < MCGA_WIDTH) {
            uint8_t sizeByte;
            if (!takeU8(data, &sizeByte)) return FLI_TOO_SHORT;
            int size = static_cast<int8_t>(sizeByte);
            if (size == 0) return FLI_DAMAGED;
            if (size > 0) {
                // As overrunning packets are refused before drawing, the loop can only end with x
                // exactly at the row's width.
                if (x + size > MCGA_WIDTH) return FLI_DAMAGED;
                uint8_t value;
                if (!takeU8(data, &value)) return FLI_TOO_SHORT;
                fillRun(row + x, value, static_cast<size_t>(size));
                x += size;
            } else {
                int count = -size;
                if (x + count > MCGA_WIDTH) return FLI_DAMAGED;
                if (spanLeft(data) < static_cast<size_t>(count)) return FLI_TOO_SHORT;
                copyRun(row + x, data.pos, static_cast<size_t>(count));
                data.pos += count;
                x += count;
            }
        }
    }
    return FLI_OK;
}

int decodeCopy(ByteSpan data, FliCanvas* canvas) {
    // Checked before copying, so a short chunk leaves the picture untouched; bytes beyond a full
    // screen are ignored.
    if (spanLeft(data) < static_cast<size_t>(FLI_SCREEN_BYTES)) return FLI_TOO_SHORT;
    std::memcpy(canvas->pixels, data.pos, FLI_SCREEN_BYTES);
    return FLI_OK;
}

int decodeChunk(uint16_t type, ByteSpan data, FliCanvas* canvas) {
    switch (type) {
        case FLI_COLOR:
            return decodeColor(data, canvas);
        case FLI_LC:
            return decodeLineDelta(data, canvas);
        case FLI_BLACK:
            std::memset(canvas->pixels, 0, FLI_SCREEN_BYTES);
            return FLI_OK;
        case FLI_BRUN:
            return decodeByteRun(data, canvas);
        case FLI_COPY:
            return decodeCopy(data, canvas);
        default:
            return FLI_OK;  // other chunk types are skipped by their size
    }
}

}  // namespace

int fliReadHeader(const uint8_t* data, size_t size, FliHeader* header) {
    if (!data || size < FLI_HEADER_BYTES) return FLI_BAD_TYPE;
    if (peekU16(data + 4) != FLI_FILE_MAGIC) return FLI_BAD_TYPE;
    header->frames = peekU16(data + 6);
    // Width and height are only reported; the decoders work in rows of MCGA_WIDTH whatever these
    // say.
    header->width = peekU16(data + 8);
    header->height = peekU16(data + 10);
    header->speed = peekU16(data + 16);
    return FLI_OK;
}

// The caller must have at least six readable bytes here. The size is stored before the checks, so
// it is set even when FLI_DAMAGED comes back.
int fliFrameSize(const uint8_t* frameHeader, uint32_t* size) {
    *size = peekU32(frameHeader);
    if (peekU16(frameHeader + 4) != FLI_FRAME_MAGIC) return FLI_DAMAGED;
    if (*size < FLI_FRAME_HEADER_BYTES) return FLI_DAMAGED;
    return FLI_OK;
}

// The offset moves on only when the whole frame decodes. After a failure it still points at this
// frame, but the canvas may already hold the work of earlier chunks.
int fliDecodeFrame(const uint8_t* data, size_t size, size_t* offset, FliCanvas* canvas) {
    // The offset is compared first because size - *offset is unsigned and would wrap if the offset
    // were past the end.
    if (!data || *offset > size || size - *offset < FLI_FRAME_HEADER_BYTES) return FLI_TOO_SHORT;
    const uint8_t* frame = data + *offset;
    uint32_t frameSize;
    int checked = fliFrameSize(frame, &frameSize);
    if (checked != FLI_OK) return checked;
    if (frameSize > size - *offset) return FLI_TOO_SHORT;
    unsigned chunks = peekU16(frame + 6);
    // Bounded by the frame rather than the file, so a chunk with too large a size cannot read into
    // the next frame.
    ByteSpan body{frame + FLI_FRAME_HEADER_BYTES, frame + frameSize};
    for (unsigned chunk = 0; chunk < chunks; ++chunk) {
        if (spanLeft(body) < FLI_CHUNK_HEADER_BYTES) return FLI_TOO_SHORT;
        uint32_t chunkSize = peekU32(body.pos);
        uint16_t type = peekU16(body.pos + 4);
        // A smaller size would put the payload's end before its start, and 0 would never move on
        // to the next chunk.
        if (chunkSize < FLI_CHUNK_HEADER_BYTES) return FLI_DAMAGED;
        if (chunkSize > spanLeft(body)) return FLI_TOO_SHORT;
        ByteSpan payload{body.pos + FLI_CHUNK_HEADER_BYTES, body.pos + chunkSize};
        int result = decodeChunk(type, payload, canvas);
        if (result != FLI_OK) return result;
        // Steps by the stated size, not by what the decoder used, so padding and unknown chunk
        // types are passed over.
        body.pos += chunkSize;
    }
    *offset += frameSize;
    return FLI_OK;
}

// The hook sees the canvas right after each frame, before the next one draws over it. If a later
// frame fails, the hook has already run for those before it. Both hook and header may be null.
int fliDecodeAll(const uint8_t* data, size_t size, FliCanvas* canvas, FliFrameHook hook, void* context,
                 FliHeader* header) {
    FliHeader local;
    FliHeader* read = header ? header : &local;
    int result = fliReadHeader(data, size, read);
    if (result != FLI_OK) return result;
    size_t offset = FLI_HEADER_BYTES;
    // The header's frame count ends the loop, so bytes after the last counted frame are never
    // looked at, and a count of 0 succeeds without drawing.
    for (int frame = 0; frame < read->frames; ++frame) {
        result = fliDecodeFrame(data, size, &offset, canvas);
        if (result != FLI_OK) return result;
        if (hook) hook(frame, canvas, context);
    }
    return FLI_OK;
}
