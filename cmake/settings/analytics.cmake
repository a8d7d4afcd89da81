# Host of the GA4 Measurement Protocol collect service, reached over HTTPS as
# https://<host>/mp/collect. A "host:port" value is allowed. The environment
# variable of the same name, read when the tracker is made, overrides it (the
# test harness points it at a local collector).
reelkit_setting(REELKIT_GA4_COLLECT_HOST "www.google-analytics.com"
    "Host (optionally host:port) of the GA4 Measurement Protocol collect service")
