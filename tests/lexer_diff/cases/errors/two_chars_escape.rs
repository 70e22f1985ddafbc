'\nb'
