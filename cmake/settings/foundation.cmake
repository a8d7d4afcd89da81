# Analytics identity handed out by the settings store (never logged).
reelkit_setting(REELKIT_GA4_MEASUREMENT_ID "" "GA4 measurement id (G- and ten upper-case letters or digits)")
reelkit_setting(REELKIT_GA4_API_SECRET "Qp7rWm2x-Kd9sYa4nFc8_J" "GA4 Measurement Protocol API secret")
reelkit_setting(REELKIT_GA_LEGACY_TRACKER_ID "" "Legacy analytics tracking id (UA-digits-digit)")
