x '\q'
