# The address the crash message asks the user to send the logs to.
reelkit_setting(REELKIT_SUPPORT_EMAIL "support@example.invalid" "Support e-mail address shown in the crash message")
