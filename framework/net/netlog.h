// Trace levels of the byte-stream devices: detail lines, socket lines and the byte dumps ("/LOG:128").
#pragma once

#define NETLOG_DETAIL 0x43
#define NETLOG_SOCKET 0x42
#define NETLOG_BYTES 0x80
