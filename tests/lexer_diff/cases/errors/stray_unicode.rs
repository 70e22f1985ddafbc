a § b
