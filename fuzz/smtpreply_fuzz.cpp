// Fuzz target: hostile server replies as the mail sender reads them (lines of at most 1023 bytes, the
// rest of a longer line dropped), judged reply by reply, and an authentication challenge taken from
// each last line and answered. Any crash or undefined behaviour is a finding.
#include <stddef.h>
#include <stdint.h>
#include <string.h>

#include <vector>

#include "framework/net/smtpreply.h"
#include "framework/text/base64.h"
#include "framework/text/md5.h"

namespace {

void AnswerChallenge(const SMTPREPLY &reply) {
  const char *text = reply.Text();
  size_t length = strlen(text);
  if (length <= 4)
    return;
  std::vector<unsigned char> challenge(Base64DecodedRoom(length - 4));
  size_t n = Base64Decode(reinterpret_cast<const unsigned char *>(text + 4), length - 4, challenge.data());
  if (n > challenge.size())
    __builtin_trap();
  unsigned char digest[MD5_DIGESTSIZE];
  HmacMd5("key", 3, challenge.data(), n, digest);
  char answer[64];
  if (Base64EncodedSize(sizeof(digest), false) > sizeof(answer))
    __builtin_trap();
  Base64Encode(digest, sizeof(digest), false, answer);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  SMTPREPLY reply;
  const char *bytes = reinterpret_cast<const char *>(data);
  for (size_t at = 0; at < size;) {
    const char *feed = static_cast<const char *>(memchr(bytes + at, '\n', size - at));
    size_t end = feed ? static_cast<size_t>(feed - bytes) + 1 : size;
    size_t line = end - at < SMTPREPLY_LINESIZE - 1 ? end - at : SMTPREPLY_LINESIZE - 1;
    if (!reply.AddLine(bytes + at, line)) {
      reply.Clear();
      continue;
    }
    if (strlen(reply.Text()) >= SMTPREPLY_LINESIZE)
      __builtin_trap();
    if (reply.Complete()) {
      AnswerChallenge(reply);
      reply.Clear();
    }
    at = end;
  }
  return 0;
}
