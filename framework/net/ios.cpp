// The device base: construction with or without the daemon, Read with its stop rules, Feed and the
// status queries.
#include "framework/net/ios.h"

#include <stdio.h>
#include <string.h>
#include <windows.h>

#include "framework/app/orlix.h"
#include "framework/net/netlog.h"
#include "framework/os/osys_process.h"

// Bytes from the device reach the owner only through Feed, which hands them to the data callback
// when one is set and otherwise writes them into Queue. Queue is filled either by the daemon
// thread, which loops over ReadDeviceToRingbuffer, or, on a device without a daemon, by Read
// itself through ReadFromQueue. Read delivers pushed-back bytes first, then queued ones, waiting
// in slices of a tenth of its time-out. The daemon waits for ConstructorDone before its first
// device call, and a concrete device must stop it with KillDaemon before this base is destroyed.
#define BASEIO_DAEMONPAUSE 100

uint64_t BaseioClock() { return GetTickCount64(); }

// The daemon may start inside this constructor, before the concrete device exists; ConstructorDone
// counts as done from the start unless DEVFLAG_LATESTART leaves that to the concrete constructor.
BASEIO::BASEIO(const char *ourid, const char *calltype, const char *parm, unsigned deviceflags)
    : Queue(BASEIO_QUEUESIZE), DeviceFlags(deviceflags), OurId(StringCheckNull(ourid, "BASEIO")),
      CallType(StringCheckNull(calltype, "BASEIO")), Parm(StringCheckNull(parm, "BASEIO")),
      LastErrorString("<unknown>"), ConstructorDone((deviceflags & DEVFLAG_LATESTART) == 0),
      ReadChunk(new unsigned char[BASEIO_READCHUNK]) {
  LOGIT("BASEIO::BASEIO this= %p, ourid= %s, calltype= %s, parm= %s\n", static_cast<void *>(this), OurId.Ptr(),
        CallType.Ptr(), Parm.Ptr());
  LOGIT("BASEIO::BASEIO semKillThreadHandle= %p\n", semKillThread.Handle());
  LOGIT("BASEIO::BASEIO ConstructorDoneHandle= %p\n", ConstructorDone.Handle());
  // Any of the three flags keeps the thread from starting here; SetDataCallback can still start
  // one later.
  if ((deviceflags & (DEVFLAG_NODAEMON | DEVFLAG_NODIRECTREAD | BASEIO_DEVICE_IS_PACKETBASED)) == 0)
    StartDaemon();
  LOGIT("BASEIO::BASEIO done\n");
}

BASEIO::~BASEIO() {
  LOGIT("BASEIO::~BASEIO this= %p\n", static_cast<void *>(this));
  // A daemon still running would keep calling the device primitives of an object being destroyed.
  ORLIX_ASSERT_TEXT(!hThread.IsValid(), "!this->hThread", nullptr);
  IsDead = TRUE;
  LOGIT("BASEIO::~BASEIO done\n");
}

BOOL BASEIO::CheckAlive() const {
  ORLIX_ASSERT_TEXT(!IsDead, "!this->IsDead", nullptr);
  return !IsDead;
}

BOOL BASEIO::ByteTraceOn() const { return !BytesHidden && LOGIT(NETLOG_BYTES, nullptr); }

BOOL BASEIO::StartDaemon() {
  if (hThread.IsValid())
    return TRUE;
  hThread = OSYS::CreateThread(Daemon, this);
  return hThread.IsValid();
}

unsigned __stdcall BASEIO::Daemon(void *argument) {
  static_cast<BASEIO *>(argument)->DaemonLoop();
  return 0;
}

void BASEIO::DaemonLoop() {
  // Blocks until the concrete device is fully built, so that no pure virtual primitive is called
  // too early.
  ConstructorDone.Wait(-1);
  RAISETHREADPRIORITY priority(THREAD_PRIORITY_ABOVE_NORMAL);
  LOGIT("BASEIO::Daemon (this= %p)\n", static_cast<void *>(this));
  do {
    if (magic1 != BASEIO_MAGIC || magic2 != BASEIO_MAGIC) {
      char text[64];
      snprintf(text, sizeof(text), "magic1= %08lx, magic2= %08lx", static_cast<unsigned long>(magic1),
               static_cast<unsigned long>(magic2));
      ORLIX_ASSERT_TEXT(FALSE, "FALSE", text);
    }
    // A failed device read pauses 100 ms so that a broken device does not make the loop spin; the
    // kill event is only tested between reads, so a read that blocks delays the stop.
    if (!ReadDeviceToRingbuffer(-1)) {
      LOGIT("BASEIO::Daemon about to Sleep(100)\n");
      Sleep(BASEIO_DAEMONPAUSE);
    }
  } while (!semKillThread.Wait(0));
  LOGIT("BASEIO::~Daemon\n");
}

void BASEIO::KillDaemon(BOOL markdead) {
  LOGIT("BASEIO::KillDaemon\n");
  if (hThread.IsValid()) {
    LOGIT("BASEIO::KillDaemon about to post semKillThread\n");
    // The daemon sees the event only after its current device read returns, so the wait below
    // lasts at least that long.
    semKillThread.Set();
    LOGIT("BASEIO::KillDaemon after semKillThread posted\n");
    OSYS::WaitThread(hThread, -1);
    LOGIT("BASEIO::KillDaemon thread completed\n");
  } else {
    LOGIT("BASEIO::KillDaemon nothing to do (deamonless device or already killed)\n");
  }
  if (markdead)
    IsDead = TRUE;
  LOGIT("BASEIO::KillDaemon done\n");
}

BOOL BASEIO::IsOnline() { return NumAvail() > 0 || DevIsConnected(); }

void BASEIO::SetStatusCallback(BASEIOSTATUSCALLBACK callback, void *userdata) {
  pfnStatusCallback = callback;
  StatusUserData = userdata;
}

void BASEIO::SetDataCallback(BASEIODATACALLBACK callback, void *userdata) {
  pfnDataCallback = callback;
  DataUserData = userdata;
  if (hThread.IsValid())
    return;
  // Receiving through the callback needs the daemon; the event ends set so that the new thread
  // passes its first wait even on a LATESTART device.
  ConstructorDone.Reset();
  StartDaemon();
  ConstructorDone.Set();
}

void BASEIO::SetCallType(const char *calltype) {
  LOGIT("ISDNIO::SetCallType old=%s, new=%s\n", CallType.Ptr(), StringCheckNull(calltype, "SetCallType"));
  CallType = StringCheckNull(calltype, "SetCallType");
}

void BASEIO::SetOurId(const char *ourid) {
  LOGIT("ISDNIO::SetOurId old=%s, new=%s\n", OurId.Ptr(), StringCheckNull(ourid, "SetOurId"));
  OurId = StringCheckNull(ourid, "SetOurId");
}

void BASEIO::SetParam(const char *name, const char *value) { Params.Get(name) = StringCheckNull(value, "SetParam"); }

void BASEIO::PushBack(const void *bytes, int length) { Pushback.AppendBytes(bytes, length); }

STRING BASEIO::QueryStatus(const char *name) {
  STRING request(StringCheckNull(name, "QueryStatus"));
  // Only the names below are known; the base never reports itself online, and any other name
  // yields the bad-request text.
  if (request == "ONLINE")
    return STRING("0");
  if (request == "LASTERROR")
    return STRING(LastError);
  if (request == "LASTERRORSTRING")
    return LastErrorString;
  if (request == "OWNID")
    return OurId;
  if (request == "CALLERID")
    return STRING("<unknown>");
  if (request == "DEVICENAME")
    return STRING("BASEIO");
  return STRING("BASEIO::BAD-REQUEST");
}

BOOL BASEIO::Write(const void *bytes, int length) {
  if (length < 0)
    length = bytes ? static_cast<int>(strlen(static_cast<const char *>(bytes))) : 0;
  LOGIT("BASEIO::Write len %d\n", length);
  BOOL ok = CheckAlive() && DevWrite(bytes, length);
  LOGIT("BASEIO::~Write ok %d\n", ok);
  return ok;
}

int BASEIO::NumAvail() { return Queue.Avail() + DevGetNumAvail(); }

BOOL BASEIO::Feed(const unsigned char *bytes, int length) {
  LOGIT("BASEIO::Feed len %d\n", length);
  if (ByteTraceOn()) {
    // Sixteen bytes per dump line: bytes 0 and 16 each open a new indented line, bytes 1 to 15
    // follow after a blank.
    STRING dump("BASEIO::Feed data=\n");
    for (int i = 0; i < length; i++)
      dump.AppendFormat(i % 16 ? " %02x" : "\n     %02x", bytes[i]);
    LOGIT("%s\n", dump.Ptr());
  }
  BOOL ok = TRUE;
  if (pfnDataCallback)
    pfnDataCallback(DataUserData, bytes, length);
  else
    ok = Queue.Write(bytes, length);
  LOGIT("BASEIO::~Feed ok %d\n", ok);
  return ok;
}

BOOL BASEIO::ReadDeviceToRingbuffer(int timeout) {
  // How many bytes to ask for: what the device reports, else 1 for an endless wait and 128
  // otherwise, never more than the chunk; 50000 reported gives 32768.
  int n = DevGetNumAvail();
  if (n < 1)
    n = timeout == -1 ? 1 : 128;
  if (n > BASEIO_READCHUNK)
    n = BASEIO_READCHUNK;
  LOGIT("BASEIO::ReadDeviceToRingbuffer numavail %d\n", n);
  BOOL ok = DevRead(ReadChunk.get(), &n, timeout);
  if (ok) {
    LOGIT("BASEIO::ReadDeviceToRingbuffer got %d bytes\n", n);
    if (n > 0)
      Feed(ReadChunk.get(), n);
  }
  return ok;
}

BOOL BASEIO::ReadFromQueue(unsigned char *buffer, int *got, int room, int wait, const char *delimiters) {
  if (Pushback.Length() > 0) {
    *buffer = Pushback.Data()[0];
    BINARY rest;
    rest.Make(Pushback.Length() - 1, Pushback.Data() + 1);
    Pushback = rest;
    (*got)++;
    LOGIT("BASEIO::Read got %d byte from pushback\n", 1);
    return TRUE;
  }
  // Without a daemon, and unless the device forbids it, Read fills the queue itself; the queue is
  // then read without waiting so the time-out is not spent twice.
  if (Queue.Avail() == 0 && !hThread.IsValid() && (DeviceFlags & DEVFLAG_NODIRECTREAD) == 0) {
    ReadDeviceToRingbuffer(wait);
    wait = 0;
  }
  int n = room;
  if (!Queue.Read(buffer, &n, wait, delimiters))
    return FALSE;
  *got += n;
  LOGIT("BASEIO::Read got %d byte packet\n", n);
  return TRUE;
}

BOOL BASEIO::Read(void *buffer, int *length, int timeout, const char *delimiters) {
  LOGIT("BASEIO::Read %d %d\n", *length, timeout);
  ORLIX_ASSERT_TEXT((DeviceFlags & BASEIO_DEVICE_IS_PACKETBASED) == 0,
                    "(this->DeviceFlags & BASEIO_DEVICE_IS_PACKETBASED)==0", nullptr);
  ORLIX_ASSERT_TEXT(pfnDataCallback == nullptr, "this->pfnDataCallback==NULL", nullptr);
  unsigned char *bytes = static_cast<unsigned char *>(buffer);
  uint64_t start = BaseioClock();
  // Without a limit a slice still waits, so that a read for ever does not spin.
  int slice = timeout < 0 ? BASEIO_DAEMONPAUSE : timeout / 10;
  int got = 0;
  while (got < *length && CheckAlive()) {
    // A delivered byte that is one of delimiters ends the read, pushed-back bytes included; the
    // NUL test keeps strchr from matching the terminator of delimiters.
    if (ReadFromQueue(bytes + got, &got, *length - got, slice, delimiters) && delimiters && got > 0 && bytes[got - 1] &&
        strchr(delimiters, bytes[got - 1])) {
      LOGIT("BASEIO::Read got readuntil byte ... break;\n");
      break;
    }
    uint64_t elapsed = BaseioClock() - start;
    LOGIT("BASEIO::Read loop fill= %d, dura= %d\n", got, static_cast<int>(elapsed));
    // Tested only after a slice, so a read can last up to one slice past timeout; timeout 0 gives
    // slice 0 and a single pass.
    if (timeout >= 0 && elapsed >= static_cast<uint64_t>(timeout))
      break;
    if (NumAvail() < 1 && !IsOnline())
      break;
  }
  *length = got;
  LOGIT("BASEIO::~Read done ldone=%d, *plen= %d, dura= %d\n", got, got, static_cast<int>(BaseioClock() - start));
  return got > 0;
}
