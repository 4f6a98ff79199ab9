list(APPEND ORLIXCORE_SOURCES
  framework/net/email.cpp
  framework/net/firewall.cpp
  framework/net/ios.cpp
  framework/net/ringbuffers.cpp
  framework/net/sendmaildialog.cpp
  framework/net/smtp.cpp
  framework/net/smtpreply.cpp
  framework/net/tcpaddress.cpp
  framework/net/tcpio.cpp
  framework/net/tcplines.cpp
)
