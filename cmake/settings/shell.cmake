# The address the crash message asks the user to send the logs to.
reelkit_setting(REELKIT_SUPPORT_EMAIL "support@example.invalid" "Support e-mail address shown in the crash message")

# The crash report walks the failed thread's saved frame pointers: the
# library keeps them in every build type.
target_compile_options(reelkit PRIVATE -fno-omit-frame-pointer)
