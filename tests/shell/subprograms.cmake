# The sub-programs are the test host, the shell and a parent program that
# hands over and ends.
add_dependencies(${TEST_TARGET} apphost subparent)
