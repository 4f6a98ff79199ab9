list(APPEND ORLIXCORE_SOURCES
  framework/net/firewall.cpp
)
