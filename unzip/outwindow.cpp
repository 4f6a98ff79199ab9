// Output buffer of the decoders, flushed to the sink in chunks.
#include "unzip/outwindow.h"

void OUTWINDOW::Start(DECODER_SINK *s, uint64_t declaredSize, bool zeroHistory) {
  sink = s;
  declared = declaredSize;
  written = 0;
  // Zeroing the history is needed only by formats whose back-references may reach before the first
  // output byte; otherwise the history is left as it is, and oldest keeps references out of it.
  if (zeroHistory)
    memset(buffer, 0, OUTWINDOW_HISTORY);
  next = flushed = buffer + OUTWINDOW_HISTORY;
  oldest = next;
  SetStop();
}

void OUTWINDOW::SetStop() {
  uint8_t *bufferEnd = buffer + OUTWINDOW_HISTORY + OUTWINDOW_CHUNK;
  // Total never exceeds declared here, so left is the remaining declared output; for example,
  // declared 100 with nothing written puts stop at next + 100, below the buffer end.
  uint64_t left = declared - Total();
  stop = left < (uint64_t)(bufferEnd - next) ? next + left : bufferEnd;
}

bool OUTWINDOW::Flush() {
  size_t n = next - flushed;
  if (n > 0 && !sink->Write(flushed, n))
    return false;
  written += n;
  // Keep the last 32 KB as history in front of the free space.
  size_t produced = next - oldest;
  memmove(buffer, next - OUTWINDOW_HISTORY, OUTWINDOW_HISTORY);
  next = flushed = buffer + OUTWINDOW_HISTORY;
  // Fewer than 32 KB produced (say 1000) leaves oldest at next - 1000; otherwise the whole moved
  // history is referenceable.
  oldest = produced < OUTWINDOW_HISTORY ? next - produced : buffer;
  SetStop();
  return true;
}

bool OUTWINDOW::Reserve(size_t n) {
  // Flushing leaves OUTWINDOW_CHUNK bytes free, so any n up to that fits afterwards.
  return (size_t)(buffer + OUTWINDOW_HISTORY + OUTWINDOW_CHUNK - next) >= n || Flush();
}

DECODE_RESULT OUTWINDOW::Room(size_t n) {
  if (!Reserve(n))
    return DECODE_WRITE_FAILED;
  return (size_t)(stop - next) < n ? DECODE_OUTPUT_OVERRUN : DECODE_OK;
}

DECODE_RESULT OUTWINDOW::Put(const uint8_t *data, size_t n) {
  while (n > 0) {
    DECODE_RESULT result = Room(1);
    if (result != DECODE_OK)
      return result;
    // Room(1) has passed, so step is at least one byte; when stop is the buffer end, the next Room
    // flushes, and when it is the declared end, the next Room reports the overrun.
    size_t step = (size_t)(stop - next) < n ? (size_t)(stop - next) : n;
    memcpy(next, data, step);
    next += step;
    data += step;
    n -= step;
  }
  return DECODE_OK;
}

DECODE_RESULT OUTWINDOW::End(DECODE_RESULT result, uint64_t unusedInput) {
  // No further write is tried after the sink has failed.
  if (result == DECODE_WRITE_FAILED)
    return result;
  size_t n = next - flushed;
  if (n > 0 && !sink->Write(flushed, n))
    return DECODE_WRITE_FAILED;
  written += n;
  flushed = next;
  return result == DECODE_OK && unusedInput > 0 ? DECODE_INPUT_LEFT : result;
}
