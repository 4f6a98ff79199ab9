orlix_test(app_test framework/app/arguments_test.cpp framework/app/logit_test.cpp
  framework/app/crashdump_test.cpp)
