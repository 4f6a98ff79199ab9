// BASEIO: the base of the communication devices, with the receive queue, the optional reader thread
// (the daemon), reads with time-out and delimiters, writes and the status queries.
#pragma once

#include <stdint.h>

#include <memory>

#include "framework/app/orlixtypes.h"
#include "framework/net/ringbuffers.h"
#include "framework/os/owned.h"
#include "framework/os/semaphores.h"
#include "framework/text/hash.h"
#include "framework/text/strings.h"

#define DEVFLAG_LATESTART 0x1            // the concrete constructor sets ConstructorDone at its end
#define DEVFLAG_NODAEMON 0x2             // no reader thread is started by the constructor
#define DEVFLAG_NODIRECTREAD 0x4         // only the daemon fills the queue
#define BASEIO_DEVICE_IS_PACKETBASED 0x8 // the device delivers packets; Read may not be used

#define BASEIO_MAGIC 0x22CC8833
#define BASEIO_QUEUESIZE 1048576
#define BASEIO_READCHUNK 32768

typedef void (*BASEIODATACALLBACK)(void *userdata, const unsigned char *bytes, int length);
typedef void (*BASEIOSTATUSCALLBACK)(void *userdata, const char *status);

class BASEIO {
  // Declared first so that it is released last, after everything that may still refer to it.
  RINGBUFFER Queue;

public:
  BASEIO(const char *ourid, const char *calltype, const char *parm, unsigned deviceflags);
  BASEIO(const BASEIO &) = delete;
  BASEIO &operator=(const BASEIO &) = delete;

  // The device primitives. DevRead: *length in: room, out: bytes read.
  virtual BOOL DevRead(void *buffer, int *length, int timeout) = 0;
  virtual BOOL DevWrite(const void *bytes, int length) = 0;
  virtual int DevGetNumAvail() = 0;
  virtual BOOL DevIsConnected() = 0;
  // The concrete device's destructor must have stopped the daemon (KillDaemon).
  virtual ~BASEIO();
  virtual BOOL DevIsReady() = 0;
  virtual BOOL MakeCall(const char *destination) = 0;
  virtual BOOL AcceptCall() = 0;
  virtual BOOL DropCall() = 0;
  virtual BOOL IsOnline();
  virtual void SetStatusCallback(BASEIOSTATUSCALLBACK callback, void *userdata);
  // From then on every received byte goes to the callback, and Read must not be used.
  virtual void SetDataCallback(BASEIODATACALLBACK callback, void *userdata);
  virtual void SetCallType(const char *calltype);
  virtual void SetOurId(const char *ourid);
  virtual STRING GetOurId() { return OurId; }
  virtual STRING QueryStatus(const char *name);
  virtual void SetParam(const char *name, const char *value);

  // length -1 writes a C string. The DevWrite result.
  BOOL Write(const void *bytes, int length);
  // *length in: room; out: bytes delivered. Stops after a delimiter byte, when the room is full,
  // when timeout ms have passed (-1: never) or when nothing is left and the connection is gone.
  // TRUE when at least one byte was delivered.
  BOOL Read(void *buffer, int *length, int timeout, const char *delimiters);
  int NumAvail();
  BOOL Feed(const unsigned char *bytes, int length);
  BOOL ReadDeviceToRingbuffer(int timeout);
  void KillDaemon(BOOL markdead);
  // Bytes delivered by Read before anything from the queue.
  void PushBack(const void *bytes, int length);
  // While set, no byte of this device's traffic goes to the byte trace (a secret is on the wire).
  void HideBytes(BOOL hide) { BytesHidden = hide; }

protected:
  BOOL ByteTraceOn() const;
  // Starts the daemon when none runs; TRUE when one runs afterwards.
  BOOL StartDaemon();
  // TRUE unless the device is dead (reported once per call).
  BOOL CheckAlive() const;

  EVENTSEM semKillThread;
  OWNEDHANDLE hThread;
  uint32_t magic1 = BASEIO_MAGIC;
  BOOL IsDead = FALSE;
  unsigned DeviceFlags;
  STRING OurId;
  STRING CallType;
  STRING Parm;
  HASH Params;
  BINARY Pushback;
  int LastError = 0;
  STRING LastErrorString;
  EVENTSEM ConstructorDone;
  uint32_t magic2 = BASEIO_MAGIC;
  BASEIODATACALLBACK pfnDataCallback = nullptr;
  void *DataUserData = nullptr;
  BASEIOSTATUSCALLBACK pfnStatusCallback = nullptr;
  void *StatusUserData = nullptr;
  BOOL BytesHidden = FALSE;

private:
  static unsigned __stdcall Daemon(void *argument);
  void DaemonLoop();
  BOOL ReadFromQueue(unsigned char *buffer, int *got, int room, int timeout, const char *delimiters);

  // The device read buffer: too big for the daemon's 32 KB stack.
  std::unique_ptr<unsigned char[]> ReadChunk;
};

// Milliseconds since some fixed point, for time-outs.
uint64_t BaseioClock();
